#pragma once

#include <windows.h>

#include <string>

#include "vcl/Handles.h"

namespace vcl {

class TBitmap;

// A font at a size in points, as the toolkit measures them (at the screen's logical DPI).
UniqueFont CreatePointFont(const std::string& face, int points);

// The size of a line of text in a font of the given face and size.
SIZE TextExtent(const std::string& face, int points, const std::string& text);

// GDI drawing on a rectangle of a bitmap. The rectangle's pixels are copied into a DIB section,
// drawn on in the bitmap's own coordinates, and copied back by Commit(); a canvas dropped
// without Commit() leaves the bitmap as it was.
class TCanvas {
 public:
  // The area is clipped to the bitmap; the bitmap must outlive the canvas.
  TCanvas(TBitmap& target, RECT area);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  void SetFont(const std::string& face, int points);
  void SetFontColor(COLORREF colour);
  void SetBrushClear(bool clear);  // true: text paints only its glyphs
  void TextOutAt(int x, int y, const std::string& text);

  void Commit();

 private:
  TBitmap& target_;
  RECT area_{};
  UniqueDc dc_;
  UniqueBitmap dib_;
  unsigned char* dibBits_ = nullptr;
  std::size_t dibRowBytes_ = 0;
  HGDIOBJ oldBitmap_ = nullptr;
  UniqueFont font_;
  HGDIOBJ oldFont_ = nullptr;
};

}  // namespace vcl
