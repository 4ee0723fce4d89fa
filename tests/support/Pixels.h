#pragma once

// Reading and painting single pixels of a 24- or 32-bit picture, for tests.

#include <cstdint>
#include <ostream>

#include "base/Bitmap.h"

namespace testsupport {

struct Pixel {
  std::uint8_t b, g, r;
  friend bool operator==(const Pixel&, const Pixel&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "blue " << int{p.b} << ", green " << int{p.g} << ", red " << int{p.r};
  }
};
inline constexpr Pixel kBlack{0, 0, 0};

inline Pixel PixelOf(const vcl::TBitmap& bitmap, int x, int y) {
  const std::uint8_t* s = bitmap.ScanLine(y) + x * bitmap.BytesPerPixel();
  return {s[0], s[1], s[2]};
}

inline void SetPixel(vcl::TBitmap& bitmap, int x, int y, Pixel p) {
  std::uint8_t* d = bitmap.ScanLine(y) + x * bitmap.BytesPerPixel();
  d[0] = p.b, d[1] = p.g, d[2] = p.r;
}

// Paints the rectangle [left, right) x [top, bottom).
inline void PaintRect(vcl::TBitmap& bitmap, int left, int top, int right, int bottom, Pixel colour) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) SetPixel(bitmap, x, y, colour);
}

}  // namespace testsupport
