#include "vcl/Canvas.h"

#include <algorithm>
#include <cstring>

#include "vcl/Bitmap.h"
#include "vcl/BitmapGdi.h"
#include "vcl/Exception.h"
#include "vcl/WideText.h"

namespace vcl {

UniqueFont CreatePointFont(const std::string& face, int points) {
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
  UniqueFont font(CreateFontIndirectW(&lf));
  if (!font) throw Exception("CreatePointFont: CreateFontIndirect failed for " + face);
  return font;
}

SIZE TextExtent(const std::string& face, int points, const std::string& text) {
  UniqueDc dc(CreateCompatibleDC(nullptr));
  UniqueFont font = CreatePointFont(face, points);
  SelectGuard select(dc.get(), font.get());
  SIZE size{};
  const std::wstring wide = ToWide(text);
  GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
  return size;
}

TCanvas::TCanvas(TBitmap& target, RECT area) : target_(target), dc_(CreateCompatibleDC(nullptr)) {
  if (!dc_) throw Exception("TCanvas: CreateCompatibleDC failed");
  area_ = {std::max(0L, area.left), std::max(0L, area.top), std::min<LONG>(target.Width(), area.right),
           std::min<LONG>(target.Height(), area.bottom)};
  const int width = std::max(0L, area_.right - area_.left), height = std::max(0L, area_.bottom - area_.top);
  if (width > 0 && height > 0) {
    BITMAPINFO info = DibHeader(width, height, target.BytesPerPixel());
    void* bits = nullptr;
    dib_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib_) throw Exception("TCanvas: Out of memory for the drawing area");
    dibBits_ = static_cast<unsigned char*>(bits);
    dibRowBytes_ = DibRowBytes(width, target.BytesPerPixel());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * target.BytesPerPixel();
    for (int y = 0; y < height; ++y)
      std::memcpy(
          dibBits_ + y * dibRowBytes_,
          target.ScanLine(area_.top + y) + static_cast<std::size_t>(area_.left) * target.BytesPerPixel(),
          rowBytes);
    oldBitmap_ = SelectObject(dc_.get(), dib_.get());
  }
  // Drawing coordinates are the bitmap's: its point (area.left, area.top) is the DIB's (0, 0).
  SetWindowOrgEx(dc_.get(), area_.left, area_.top, nullptr);
  SetBkMode(dc_.get(), OPAQUE);
}

TCanvas::~TCanvas() {
  if (oldFont_) SelectObject(dc_.get(), oldFont_);
  if (oldBitmap_) SelectObject(dc_.get(), oldBitmap_);
}

void TCanvas::SetFont(const std::string& face, int points) {
  UniqueFont font = CreatePointFont(face, points);
  HGDIOBJ previous = SelectObject(dc_.get(), font.get());
  if (!oldFont_) oldFont_ = previous;
  font_ = std::move(font);  // the previous font of ours, if any, is deleted after it was deselected
}

void TCanvas::SetFontColor(COLORREF colour) {
  SetTextColor(dc_.get(), colour);
}

void TCanvas::SetBrushClear(bool clear) {
  SetBkMode(dc_.get(), clear ? TRANSPARENT : OPAQUE);
}

void TCanvas::TextOutAt(int x, int y, const std::string& text) {
  const std::wstring wide = ToWide(text);
  TextOutW(dc_.get(), x, y, wide.c_str(), static_cast<int>(wide.size()));
}

void TCanvas::Commit() {
  if (!dib_) return;
  GdiFlush();
  const std::size_t rowBytes = static_cast<std::size_t>(area_.right - area_.left) * target_.BytesPerPixel();
  for (int y = 0; y < area_.bottom - area_.top; ++y)
    std::memcpy(
        target_.ScanLine(area_.top + y) + static_cast<std::size_t>(area_.left) * target_.BytesPerPixel(),
        dibBits_ + y * dibRowBytes_, rowBytes);
}

}  // namespace vcl
