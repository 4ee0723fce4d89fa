#include "pictures/TestPattern.h"

#include "base/Exception.h"

namespace testsupport {

namespace {

enum Ink { kMarker, kSpeckleEven, kSpeckleOdd, kTopLeft, kTopRight, kBottomLeft, kBottomRight, kLastColumn };

Ink InkAt(int x, int y, int width, int height) {
  if (y == 0) return kMarker;
  if (x == width - 1) return kLastColumn;
  if ((3 * x + y) % 7 == 0) return x % 2 == 0 ? kSpeckleEven : kSpeckleOdd;
  const bool left = x < width / 2;
  if (y < height / 2) return left ? kTopLeft : kTopRight;
  return left ? kBottomLeft : kBottomRight;
}

struct Bgr {
  std::uint8_t b, g, r;
};

constexpr Bgr kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0},
    kYellow{0, 255, 255}, kCyan{255, 255, 0}, kMagenta{255, 0, 255};

// Indexed by Ink.
constexpr Bgr kEightColours[] = {kWhite, kCyan, kMagenta, kRed, kGreen, kBlue, kYellow, kBlack};
constexpr Bgr kTwoColours[] = {kYellow, kYellow, kBlue, kBlue, kYellow, kYellow, kBlue, kYellow};

}  // namespace

vcl::TBitmap MakeTestPattern(int width, int height, int colours) {
  if (colours != 2 && colours != 8)
    throw vcl::Exception("MakeTestPattern: " + std::to_string(colours) + " colours asked for; 2 or 8 exist");
  const Bgr* table = colours == 2 ? kTwoColours : kEightColours;
  vcl::TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x, p += 3) {
      const Bgr c = table[InkAt(x, y, width, height)];
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
    }
  }
  return bitmap;
}

std::uint32_t PixelDigest(const vcl::TBitmap& bitmap) {
  std::uint32_t hash = 2166136261u;
  const int bytesPerPixel = bitmap.BytesPerPixel();
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* p = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x, p += bytesPerPixel)
      for (int i = 0; i < 3; ++i) hash = (hash ^ p[i]) * 16777619u;
  }
  return hash;
}

}  // namespace testsupport
