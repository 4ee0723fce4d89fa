#pragma once

#include <windows.h>

#include <string>

#include "vcl/Bitmap.h"
#include "vcl/Exception.h"
#include "vcl/Handles.h"

// The pixels of any bitmap handle (compatible bitmap or DIB section, of any depth) at
// 24 bits per pixel, read with GetDIBits the way a clipboard reader reads them.
// The bitmap must not be selected into a device context.
inline vcl::TBitmap ReadBitmapPixels(HBITMAP bitmap) {
  BITMAP info{};
  if (!GetObjectA(bitmap, sizeof info, &info))
    throw vcl::Exception("ReadBitmapPixels: GetObject refused the bitmap handle");
  vcl::TBitmap pixels(info.bmWidth, info.bmHeight);
  if (pixels.Empty()) return pixels;
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  request.bmiHeader.biWidth = info.bmWidth;
  request.bmiHeader.biHeight = -info.bmHeight;  // top-down, as the TBitmap's rows lie
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 24;
  request.bmiHeader.biCompression = BI_RGB;
  vcl::ScreenDc screen;
  const int rows = GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.ScanLine(0),
                             &request, DIB_RGB_COLORS);
  if (rows != info.bmHeight)
    throw vcl::Exception("ReadBitmapPixels: GetDIBits gave " + std::to_string(rows) + " of " +
                         std::to_string(info.bmHeight) + " rows");
  return pixels;
}
