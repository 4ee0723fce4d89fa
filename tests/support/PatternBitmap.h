#pragma once

// Pictures whose every pixel tells where it came from, to check crops pixel by pixel.

#include "base/Bitmap.h"
#include "support/Pixels.h"

namespace testsupport {

// The pattern's pixel at (x, y); never black.
Pixel PatternAt(int x, int y);
vcl::TBitmap PatternBitmap(int width, int height, vcl::TPixelFormat format = vcl::TPixelFormat::pf24bit);

// Adds a test failure unless `cropped` is the part (left, top)-(right, bottom) of a pattern
// bitmap of width x height, black where that part lies outside it.
void ExpectCropOfPattern(const vcl::TBitmap& cropped, int left, int top, int right, int bottom, int width,
                         int height);

}  // namespace testsupport
