#pragma once

#include <cstdint>

#include "base/Bitmap.h"

namespace testsupport {

// A 24-bit picture whose every pixel a reader can predict, for checking that a bitmap
// travels through the clipboard (or a file) unchanged and the right way up:
//   - the top row is a marker row, so a picture upside down or shifted by a row shows;
//   - the four quadrants differ, so a mirrored picture shows;
//   - diagonal speckles alternate with x, so packed pixels in the wrong order show;
//   - the last column has its own colour, so row padding read as pixels shows.
// With 8 colours all are corners of the RGB cube (each channel 0 or 255), which every
// pixel format, 16-bit 5-5-5 included, holds exactly. With 2 colours (for one bit per
// pixel) the picture uses blue and yellow only. From 8 x 6 pixels on, no flip, mirror or
// row shift leaves the picture the same.
vcl::TBitmap MakeTestPattern(int width, int height, int colours = 8);

// FNV-1a over the blue, green and red bytes of every pixel, top row first, without the
// row padding: equal pictures of equal size have equal digests in every process.
std::uint32_t PixelDigest(const vcl::TBitmap& bitmap);

}  // namespace testsupport
