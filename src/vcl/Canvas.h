#pragma once

#include <windows.h>

#include <string>

#include "vcl/Handles.h"

namespace vcl {

class TBitmap;

// GDI drawing on a bitmap: a memory DC with the bitmap's DIB section selected into it.
class TCanvas {
 public:
  explicit TCanvas(HBITMAP target);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  HDC Handle() const { return dc_.get(); }

  // Font face and size in points (at the screen's logical DPI, as the toolkit measures them).
  void SetFont(const std::string& face, int points);
  void SetFontColor(COLORREF colour);
  void SetBrushClear(bool clear);  // true: text paints only its glyphs

  SIZE TextExtent(const std::string& text);
  void TextOutAt(int x, int y, const std::string& text);
  // Copies a rectangle of the source 1:1 to (x, y) of this canvas.
  void CopyRect(int x, int y, const TBitmap& source, const RECT& sourceRect);

 private:
  UniqueDc dc_;
  HGDIOBJ oldBitmap_ = nullptr;
  UniqueFont font_;
  HGDIOBJ oldFont_ = nullptr;
};

}  // namespace vcl
