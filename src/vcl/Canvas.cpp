#include "vcl/Canvas.h"

#include "vcl/Bitmap.h"
#include "vcl/Exception.h"

namespace vcl {

TCanvas::TCanvas(HBITMAP target) : dc_(CreateCompatibleDC(nullptr)) {
  if (!dc_) throw Exception("TCanvas: CreateCompatibleDC failed");
  oldBitmap_ = SelectObject(dc_.get(), target);
  SetBkMode(dc_.get(), OPAQUE);
}

TCanvas::~TCanvas() {
  if (oldFont_) SelectObject(dc_.get(), oldFont_);
  SelectObject(dc_.get(), oldBitmap_);
}

void TCanvas::SetFont(const std::string& face, int points) {
  const int logPixelsY = GetDeviceCaps(dc_.get(), LOGPIXELSY);
  LOGFONTA lf{};
  lf.lfHeight = -MulDiv(points, logPixelsY, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  UniqueFont font(CreateFontIndirectA(&lf));
  if (!font) throw Exception("TCanvas: CreateFontIndirect failed for " + face);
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

SIZE TCanvas::TextExtent(const std::string& text) {
  SIZE size{};
  GetTextExtentPoint32A(dc_.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

void TCanvas::TextOutAt(int x, int y, const std::string& text) {
  TextOutA(dc_.get(), x, y, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();  // the pixels are read directly after drawing
}

void TCanvas::CopyRect(int x, int y, const TBitmap& source, const RECT& r) {
  UniqueDc sourceDc(CreateCompatibleDC(dc_.get()));
  SelectGuard select(sourceDc.get(), source.Handle());
  BitBlt(dc_.get(), x, y, r.right - r.left, r.bottom - r.top, sourceDc.get(), r.left, r.top, SRCCOPY);
  GdiFlush();
}

}  // namespace vcl
