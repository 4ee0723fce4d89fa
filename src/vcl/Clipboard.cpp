#include "vcl/Clipboard.h"

#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

namespace vcl {

TClipboardLock::TClipboardLock(HWND owner) {
  for (int attempt = 0; attempt < 20 && !open_; ++attempt) {
    open_ = OpenClipboard(owner) != FALSE;
    if (!open_) Sleep(10);
  }
}

TClipboardLock::~TClipboardLock() {
  if (open_) CloseClipboard();
}

bool IsBitmap(HBITMAP handle) {
  BITMAP info{};
  return GetObjectA(handle, sizeof info, &info) == sizeof info;
}

TBitmap CopyBitmapPixels(HBITMAP source) {
  BITMAP info{};
  if (!GetObjectA(source, sizeof info, &info)) throw Win32Error("CopyBitmapPixels: GetObject");
  TBitmap copy(info.bmWidth, std::abs(info.bmHeight), TPixelFormat::pf24bit);
  if (copy.Empty()) return copy;
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = copy.Width();
  header.bmiHeader.biHeight = -copy.Height();  // top-down, as the copy's rows are
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 24;
  header.bmiHeader.biCompression = BI_RGB;
  ScreenDc screen;
  if (GetDIBits(screen.get(), source, 0, copy.Height(), copy.ScanLine(0), &header, DIB_RGB_COLORS) == 0)
    throw Win32Error("CopyBitmapPixels: GetDIBits");
  return copy;
}

}  // namespace vcl
