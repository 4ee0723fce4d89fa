#pragma once

#include <windows.h>

#include <string>

#include "vcl/Handles.h"

namespace vcl {

class TBitmap;

// A font at a size in points, as the toolkit measures them (at the screen's logical DPI).
LOGFONTW PointFontDescription(const std::string& face, int points);
UniqueFont CreatePointFont(const std::string& face, int points);

// The size of a line of text in a font.
SIZE TextExtent(HFONT font, const std::string& text);

// The memory DC and DIB section that a TCanvas draws in. A caller that draws again and again
// keeps one, which saves making both for every drawing; the DIB grows to the largest area asked.
class CanvasMemory {
 public:
  CanvasMemory() = default;
  ~CanvasMemory();
  CanvasMemory(const CanvasMemory&) = delete;
  CanvasMemory& operator=(const CanvasMemory&) = delete;

  // Makes the DIB at least width x height pixels of the given size and selects it into the DC.
  void Prepare(int width, int height, int bytesPerPixel);
  HDC Dc() const { return dc_.get(); }
  unsigned char* Row(int y) const { return bits_ + static_cast<std::size_t>(y) * rowBytes_; }

 private:
  UniqueDc dc_;
  UniqueBitmap dib_;
  HGDIOBJ oldBitmap_ = nullptr;
  unsigned char* bits_ = nullptr;
  std::size_t rowBytes_ = 0;
  int width_ = 0, height_ = 0, bytesPerPixel_ = 0;
};

// GDI drawing on a rectangle of a bitmap. The rectangle's pixels are copied into a DIB section,
// drawn on in the bitmap's own coordinates, and copied back by Commit(); a canvas dropped
// without Commit() leaves the bitmap as it was.
class TCanvas {
 public:
  // The area is clipped to the bitmap; the bitmap must outlive the canvas. Without memory of the
  // caller's, the canvas makes its own.
  TCanvas(TBitmap& target, RECT area);
  TCanvas(TBitmap& target, RECT area, CanvasMemory& memory);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  void SetFont(HFONT font);  // a font the caller keeps until the canvas is gone
  void SetFontColor(COLORREF colour);
  void SetBrushClear(bool clear);  // true: text paints only its glyphs
  void TextOutAt(int x, int y, const std::string& text);

  void Commit();

 private:
  TBitmap& target_;
  RECT area_{};
  CanvasMemory ownMemory_;
  CanvasMemory& memory_;
  bool drawable_ = false;
  HGDIOBJ oldFont_ = nullptr;
};

}  // namespace vcl
