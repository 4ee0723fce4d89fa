#pragma once

// Pictures whose every pixel tells where it came from, to check crops pixel by pixel.

#include <cstdint>

#include "vcl/Bitmap.h"

namespace testing_support {

struct Pixel {
  std::uint8_t b, g, r;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};
inline constexpr Pixel kBlack{0, 0, 0};

// The pattern's pixel at (x, y); never black.
Pixel PatternAt(int x, int y);
vcl::TBitmap PatternBitmap(int width, int height, vcl::TPixelFormat format = vcl::TPixelFormat::pf24bit);
Pixel PixelOf(const vcl::TBitmap& bitmap, int x, int y);

// Adds a test failure unless `cropped` is the part (left, top)-(right, bottom) of a pattern
// bitmap of width x height, black where that part lies outside it.
void ExpectCropOfPattern(const vcl::TBitmap& cropped, int left, int top, int right, int bottom, int width,
                         int height);

}  // namespace testing_support
