#include "vcl/BitmapGdi.h"

#include <cstdlib>

#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

namespace vcl {

BITMAPINFO DibHeader(int width, int height, int bytesPerPixel) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row 0 first in memory
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bytesPerPixel * 8);
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

BITMAPINFO DibHeader(const TBitmap& bitmap) {
  return DibHeader(bitmap.Width(), bitmap.Height(), bitmap.BytesPerPixel());
}

void PaintBitmap(HDC dc, int x, int y, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  const BITMAPINFO info = DibHeader(bitmap);
  SetDIBitsToDevice(dc, x, y, bitmap.Width(), bitmap.Height(), 0, 0, 0, bitmap.Height(), bitmap.ScanLine(0),
                    &info, DIB_RGB_COLORS);
}

bool IsBitmap(HBITMAP handle) {
  BITMAP info{};
  return GetObjectW(handle, sizeof info, &info) == sizeof info;
}

TBitmap CopyBitmapPixels(HBITMAP source) {
  BITMAP info{};
  if (!GetObjectW(source, sizeof info, &info)) throw Win32Error("CopyBitmapPixels: GetObject");
  TBitmap copy(info.bmWidth, std::abs(info.bmHeight), TPixelFormat::pf24bit);
  if (copy.Empty()) return copy;
  BITMAPINFO header = DibHeader(copy);
  ScreenDc screen;
  if (GetDIBits(screen.get(), source, 0, copy.Height(), copy.ScanLine(0), &header, DIB_RGB_COLORS) == 0)
    throw Win32Error("CopyBitmapPixels: GetDIBits");
  return copy;
}

}  // namespace vcl
