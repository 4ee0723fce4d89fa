#include "base/Bitmap.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Exception.h"

using vcl::TBitmap;
using vcl::TPixelFormat;

TEST(Bitmap, RowsArePaddedToFourBytesAndStartZeroed) {
  TBitmap b(5, 3);
  EXPECT_EQ(b.Width(), 5);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.RowBytes(), 16u);
  EXPECT_EQ(b.ScanLine(1) - b.ScanLine(0), 16);
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 15; ++i) EXPECT_EQ(b.ScanLine(y)[i], 0);
}

TEST(Bitmap, PixelFormatConversionKeepsColoursBothWays) {
  TBitmap b(3, 2, TPixelFormat::pf32bit);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = b.ScanLine(y) + 4 * x;
      p[0] = static_cast<std::uint8_t>(10 * x + y);  // blue
      p[1] = 100;                                    // green
      p[2] = static_cast<std::uint8_t>(200 + x);     // red
      p[3] = 77;
    }
  b.SetPixelFormat(TPixelFormat::pf24bit);
  ASSERT_EQ(b.PixelFormat(), TPixelFormat::pf24bit);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* p = b.ScanLine(y) + 3 * x;
      EXPECT_EQ(p[0], 10 * x + y);
      EXPECT_EQ(p[1], 100);
      EXPECT_EQ(p[2], 200 + x);
    }
  b.SetPixelFormat(TPixelFormat::pf32bit);
  EXPECT_EQ(b.ScanLine(1)[4 * 2 + 2], 202);
  EXPECT_EQ(b.ScanLine(1)[4 * 2 + 3], 0);
}

TEST(Bitmap, AssignCopiesAndTakeOverMoves) {
  TBitmap a(2, 2);
  a.ScanLine(1)[5] = 42;
  TBitmap copy;
  copy.Assign(a);
  EXPECT_EQ(copy.ScanLine(1)[5], 42);
  EXPECT_NE(copy.ScanLine(0), a.ScanLine(0));

  TBitmap moved;
  moved.TakeOver(a);
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(moved.Width(), 2);
  EXPECT_EQ(moved.ScanLine(1)[5], 42);
}

TEST(Bitmap, EmptyAndImpossibleSizes) {
  TBitmap b(0, 7);
  EXPECT_TRUE(b.Empty());
  EXPECT_THROW(b.SetSize(-1, 5), vcl::Exception);
  EXPECT_THROW(b.SetSize(1 << 30, 1 << 30), vcl::Exception);
  EXPECT_EQ(b.Height(), 7);  // a refused size leaves the bitmap as it was
}

// Row and total sizes that pass 4 GB wrap to small numbers in 32 bits: counted in 64 bits, they
// are refused before anything is allocated, in the 32-bit build as in the 64-bit one.
TEST(Bitmap, SizesThatWrapThirtyTwoBitsAreRefused) {
  EXPECT_EQ(vcl::DibRowBytes(0x40000000, 4), 0x100000000ull);  // 0 in 32 bits
  EXPECT_EQ(vcl::DibRowBytes(0x7FFFFFFF, 3), 0x180000000ull);
  struct Case {
    int width, height;
    TPixelFormat format;
  } cases[] = {
      {0x40000000, 1, TPixelFormat::pf32bit},
      {0x7FFFFFFF, 1, TPixelFormat::pf24bit},
      {0x10000, 0x10000, TPixelFormat::pf32bit},  // rows fit, the total does not
  };
  for (const Case& c : cases) {
    try {
      TBitmap b(c.width, c.height, c.format);
      ADD_FAILURE() << c.width << "x" << c.height << " was allocated";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind("TBitmap: Picture too large: ", 0), 0u) << e.what();
    }
  }
}
