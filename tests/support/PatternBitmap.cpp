#include "support/PatternBitmap.h"

#include <gtest/gtest.h>

namespace testsupport {

Pixel PatternAt(int x, int y) {
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
          static_cast<std::uint8_t>(1 + (x * 7 + y * 13) % 254)};
}

vcl::TBitmap PatternBitmap(int width, int height, vcl::TPixelFormat format) {
  vcl::TBitmap b(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixel(b, x, y, PatternAt(x, y));
  return b;
}

void ExpectCropOfPattern(const vcl::TBitmap& cropped, int left, int top, int right, int bottom, int width,
                         int height) {
  ASSERT_EQ(cropped.Width(), right - left);
  ASSERT_EQ(cropped.Height(), bottom - top);
  for (int y = 0; y < cropped.Height(); ++y)
    for (int x = 0; x < cropped.Width(); ++x) {
      const int sx = left + x, sy = top + y;
      const bool inside = sx >= 0 && sy >= 0 && sx < width && sy < height;
      if (PixelOf(cropped, x, y) != (inside ? PatternAt(sx, sy) : kBlack)) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") of the crop is not pixel (" << sx << ", " << sy
                      << ") of the capture";
        return;
      }
    }
}

}  // namespace testsupport
