#include "vcl/Canvas.h"

#include <algorithm>
#include <cstring>

#include "base/Bitmap.h"
#include "base/Exception.h"
#include "vcl/BitmapGdi.h"
#include "vcl/Rect.h"
#include "vcl/WideText.h"

namespace vcl {

LOGFONTW PointFontDescription(const std::string& face, int points) {
  ScreenDc screen;
  LOGFONTW lf{};
  lf.lfHeight = -MulDiv(points, GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  lstrcpynW(lf.lfFaceName, ToWide(face).c_str(), LF_FACESIZE);
  return lf;
}

UniqueFont CreatePointFont(const std::string& face, int points) {
  const LOGFONTW lf = PointFontDescription(face, points);
  UniqueFont font(CreateFontIndirectW(&lf));
  if (!font) throw Exception("CreatePointFont: CreateFontIndirect failed for " + face);
  return font;
}

SIZE TextExtent(HFONT font, const std::string& text) {
  UniqueDc dc(CreateCompatibleDC(nullptr));
  SelectGuard select(dc.get(), font);
  SIZE size{};
  const std::wstring wide = ToWide(text);
  GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
  return size;
}

CanvasMemory::~CanvasMemory() {
  if (oldBitmap_) SelectObject(dc_.get(), oldBitmap_);
}

void CanvasMemory::Prepare(int width, int height, int bytesPerPixel) {
  if (!dc_) {
    dc_.reset(CreateCompatibleDC(nullptr));
    if (!dc_) throw Exception("TCanvas: CreateCompatibleDC failed");
  }
  if (dib_ && width <= width_ && height <= height_ && bytesPerPixel == bytesPerPixel_) return;
  width = std::max(width, bytesPerPixel == bytesPerPixel_ ? width_ : 0);
  height = std::max(height, bytesPerPixel == bytesPerPixel_ ? height_ : 0);
  BITMAPINFO info = DibHeader(width, height, bytesPerPixel);
  void* bits = nullptr;
  UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib) throw Exception("TCanvas: Out of memory for the drawing area");
  const HGDIOBJ previous = SelectObject(dc_.get(), dib.get());
  if (!oldBitmap_) oldBitmap_ = previous;
  dib_ = std::move(dib);  // the one before, deselected now, is deleted
  bits_ = static_cast<unsigned char*>(bits);
  rowBytes_ = static_cast<std::size_t>(DibRowBytes(width, bytesPerPixel));  // CreateDIBSection took it
  width_ = width;
  height_ = height;
  bytesPerPixel_ = bytesPerPixel;
}

TCanvas::TCanvas(TBitmap& target, RECT area) : TCanvas(target, area, ownMemory_) {}

TCanvas::TCanvas(TBitmap& target, RECT area, CanvasMemory& memory) : target_(target), memory_(memory) {
  area_ = {std::max(0L, area.left), std::max(0L, area.top), std::min<LONG>(target.Width(), area.right),
           std::min<LONG>(target.Height(), area.bottom)};
  const int width = std::max(0, Width(area_)), height = std::max(0, Height(area_));
  memory_.Prepare(std::max(width, 1), std::max(height, 1), target.BytesPerPixel());
  drawable_ = width > 0 && height > 0;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * target.BytesPerPixel();
  for (int y = 0; y < height; ++y)
    std::memcpy(
        memory_.Row(y),
        target.ScanLine(area_.top + y) + static_cast<std::size_t>(area_.left) * target.BytesPerPixel(),
        rowBytes);
  // Drawing coordinates are the bitmap's: its point (area.left, area.top) is the DIB's (0, 0).
  SetWindowOrgEx(memory_.Dc(), area_.left, area_.top, nullptr);
  SetBkMode(memory_.Dc(), OPAQUE);
}

TCanvas::~TCanvas() {
  if (oldFont_) SelectObject(memory_.Dc(), oldFont_);
}

void TCanvas::SetFont(HFONT font) {
  HGDIOBJ previous = SelectObject(memory_.Dc(), font);
  if (!oldFont_) oldFont_ = previous;
}

void TCanvas::SetFontColor(COLORREF colour) {
  SetTextColor(memory_.Dc(), colour);
}

void TCanvas::SetBrushClear(bool clear) {
  SetBkMode(memory_.Dc(), clear ? TRANSPARENT : OPAQUE);
}

void TCanvas::TextOutAt(int x, int y, const std::string& text) {
  const std::wstring wide = ToWide(text);
  TextOutW(memory_.Dc(), x, y, wide.c_str(), static_cast<int>(wide.size()));
}

void TCanvas::Commit() {
  if (!drawable_) return;
  GdiFlush();
  const std::size_t rowBytes = static_cast<std::size_t>(Width(area_)) * target_.BytesPerPixel();
  for (int y = 0; y < Height(area_); ++y)
    std::memcpy(
        target_.ScanLine(area_.top + y) + static_cast<std::size_t>(area_.left) * target_.BytesPerPixel(),
        memory_.Row(y), rowBytes);
}

}  // namespace vcl
