#pragma once

// GDI access to a TBitmap's pixels: its rows are laid out as a top-down DIB's.

#include <windows.h>

#include "base/Bitmap.h"

namespace vcl {

// The header of a top-down DIB of the given size and bytes per pixel (3 or 4).
BITMAPINFO DibHeader(int width, int height, int bytesPerPixel);
BITMAPINFO DibHeader(const TBitmap& bitmap);

// Draws the bitmap 1:1 with its top-left corner at (x, y) of the DC.
void PaintBitmap(HDC dc, int x, int y, const TBitmap& bitmap);

// True when the handle is a GDI bitmap whose size can be read.
bool IsBitmap(HBITMAP handle);

// A 24-bit copy of any bitmap (device-dependent or DIB section), row 0 on top.
TBitmap CopyBitmapPixels(HBITMAP source);

}  // namespace vcl
