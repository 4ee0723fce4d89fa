#include "pictures/TestPattern.h"

#include <gtest/gtest.h>

#include <set>

#include "base/Exception.h"

// The clipboard tests rely on the test pattern to show a picture that arrives upside down,
// mirrored or shifted; so no such change may leave it the same.

namespace {

vcl::TBitmap Transformed(const vcl::TBitmap& source, bool flip, bool mirror, int shiftRows) {
  vcl::TBitmap out(source.Width(), source.Height());
  for (int y = 0; y < source.Height(); ++y) {
    const int sy = ((flip ? source.Height() - 1 - y : y) + shiftRows) % source.Height();
    for (int x = 0; x < source.Width(); ++x) {
      const int sx = mirror ? source.Width() - 1 - x : x;
      for (int i = 0; i < 3; ++i) out.ScanLine(y)[3 * x + i] = source.ScanLine(sy)[3 * sx + i];
    }
  }
  return out;
}

TEST(TestPattern, EveryFlipMirrorOrShiftChangesTheDigest) {
  for (int colours : {2, 8})
    for (auto [w, h] : {std::pair{37, 23}, std::pair{8, 6}, std::pair{9, 7}, std::pair{64, 48}}) {
      const vcl::TBitmap pattern = testsupport::MakeTestPattern(w, h, colours);
      const std::uint32_t digest = testsupport::PixelDigest(pattern);
      EXPECT_NE(digest, testsupport::PixelDigest(Transformed(pattern, true, false, 0)))
          << colours << " " << w;
      EXPECT_NE(digest, testsupport::PixelDigest(Transformed(pattern, false, true, 0)))
          << colours << " " << w;
      EXPECT_NE(digest, testsupport::PixelDigest(Transformed(pattern, false, false, 1)))
          << colours << " " << w;
      EXPECT_EQ(digest, testsupport::PixelDigest(Transformed(pattern, false, false, 0)));

      std::set<std::uint32_t> seen;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* p = pattern.ScanLine(y) + 3 * x;
          for (int i = 0; i < 3; ++i) EXPECT_TRUE(p[i] == 0 || p[i] == 255);
          seen.insert(p[0] | p[1] << 8 | p[2] << 16);
        }
      EXPECT_LE(seen.size(), static_cast<std::size_t>(colours));
    }
}

TEST(TestPattern, RefusesOtherColourCounts) {
  EXPECT_THROW(testsupport::MakeTestPattern(4, 4, 16), vcl::Exception);
}

}  // namespace
