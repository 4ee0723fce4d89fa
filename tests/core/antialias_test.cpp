#include "imaging/Antialias.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

using vcl::TBitmap;
using vcl::TPixelFormat;

namespace {

// The definition, byte by byte.
TBitmap ReferenceHalfSize(const TBitmap& source) {
  TBitmap result(source.Width() / 2, source.Height() / 2);
  for (int y = 0; y < result.Height(); ++y)
    for (int x = 0; x < result.Width(); ++x)
      for (int c = 0; c < 3; ++c) {
        const std::uint8_t* top = source.ScanLine(2 * y) + 6 * x + c;
        const std::uint8_t* bottom = source.ScanLine(2 * y + 1) + 6 * x + c;
        result.ScanLine(y)[3 * x + c] =
            static_cast<std::uint8_t>((top[0] + top[3] + bottom[0] + bottom[3]) / 4);
      }
  return result;
}

void ExpectSamePixels(const TBitmap& expected, const TBitmap& actual) {
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  ASSERT_EQ(actual.PixelFormat(), TPixelFormat::pf24bit);
  for (int y = 0; y < expected.Height(); ++y)
    for (int i = 0; i < 3 * expected.Width(); ++i)
      ASSERT_EQ(actual.ScanLine(y)[i], expected.ScanLine(y)[i]) << "row " << y << ", byte " << i;
}

TBitmap RandomBitmap(int width, int height, std::mt19937& random) {
  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < 3 * width; ++i) bitmap.ScanLine(y)[i] = static_cast<std::uint8_t>(random());
  return bitmap;
}

}  // namespace

TEST(HalfSize, AveragesRoundDown) {
  struct Case {
    std::array<std::uint8_t, 4> bytes;  // top left, top right, bottom left, bottom right
    std::uint8_t expected;
  };
  const Case cases[] = {{{0, 0, 0, 3}, 0},       {{1, 1, 1, 2}, 1},     {{255, 255, 255, 255}, 255},
                        {{0, 0, 0, 0}, 0},       {{3, 0, 0, 0}, 0},     {{255, 255, 255, 254}, 254},
                        {{1, 0, 1, 0}, 0},       {{1, 1, 1, 1}, 1},     {{2, 1, 0, 1}, 1},
                        {{0, 255, 0, 255}, 127}, {{10, 11, 12, 14}, 11}};
  for (const Case& c : cases) {
    TBitmap source(2, 2), destination;
    for (int channel = 0; channel < 3; ++channel) {  // the same four bytes in blue, green and red
      source.ScanLine(0)[channel] = c.bytes[0];
      source.ScanLine(0)[3 + channel] = c.bytes[1];
      source.ScanLine(1)[channel] = c.bytes[2];
      source.ScanLine(1)[3 + channel] = c.bytes[3];
    }
    for (HalfSizeRoutine routine : {HalfSizeRoutine::Fastest, HalfSizeRoutine::Portable}) {
      HalfSize(source, destination, routine);
      ASSERT_EQ(destination.Width(), 1);
      for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ(destination.ScanLine(0)[channel], c.expected)
            << +c.bytes[0] << " " << +c.bytes[1] << " " << +c.bytes[2] << " " << +c.bytes[3];
    }
  }
}

TEST(HalfSize, OddLastColumnAndRowTakeNoPart) {
  TBitmap source(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 9; ++i)
      source.ScanLine(y)[i] = (y == 2 || i >= 6) ? 255 : static_cast<std::uint8_t>(4 * i);
  TBitmap destination;
  HalfSize(source, destination);
  ASSERT_EQ(destination.Width(), 1);
  ASSERT_EQ(destination.Height(), 1);
  EXPECT_EQ(destination.ScanLine(0)[0], (0 + 12 + 0 + 12) / 4);
  EXPECT_EQ(destination.ScanLine(0)[1], (4 + 16 + 4 + 16) / 4);
  EXPECT_EQ(destination.ScanLine(0)[2], (8 + 20 + 8 + 20) / 4);
}

TEST(HalfSize, Sizes) {
  struct Case {
    int width, height, halfWidth, halfHeight;
  };
  const Case cases[] = {{1, 5, 0, 2}, {5, 1, 2, 0}, {1, 1, 0, 0},          {0, 0, 0, 0},
                        {2, 2, 1, 1}, {7, 9, 3, 4}, {1281, 1025, 640, 512}};
  for (const Case& c : cases) {
    TBitmap source(c.width, c.height), destination(9, 9, TPixelFormat::pf32bit);
    HalfSize(source, destination);
    EXPECT_EQ(destination.Width(), c.halfWidth) << c.width << "x" << c.height;
    EXPECT_EQ(destination.Height(), c.halfHeight) << c.width << "x" << c.height;
    EXPECT_EQ(destination.PixelFormat(), TPixelFormat::pf24bit);
  }
}

TEST(HalfSize, TwiceGivesAQuarter) {
  for (auto [width, height] : {std::pair{1280, 1024}, std::pair{1281, 1025}}) {
    TBitmap capture(width, height), half, quarter;
    HalfSize(capture, half);
    HalfSize(half, quarter);
    EXPECT_EQ(quarter.Width(), 320);
    EXPECT_EQ(quarter.Height(), 256);
  }
}

TEST(HalfSize, ConvertsThe32BitSourceAndKeepsItConverted) {
  TBitmap source(4, 2, TPixelFormat::pf32bit);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = source.ScanLine(y) + 4 * x;
      p[0] = 10, p[1] = static_cast<std::uint8_t>(20 + x), p[2] = static_cast<std::uint8_t>(200 + y),
      p[3] = 99;
    }
  TBitmap destination;
  HalfSize(source, destination);
  EXPECT_EQ(source.PixelFormat(), TPixelFormat::pf24bit);
  ASSERT_EQ(destination.Width(), 2);
  const std::uint8_t* right = destination.ScanLine(0) + 3;
  EXPECT_EQ(right[0], 10);
  EXPECT_EQ(right[1], (22 + 23 + 22 + 23) / 4);
  EXPECT_EQ(right[2], (200 + 200 + 201 + 201) / 4);
}

TEST(HalfSize, FastAndPortableRoutinesMatchTheDefinition) {
  std::mt19937 random(7);
  const std::pair<int, int> sizes[] = {{2, 2},  {3, 5},  {11, 3},  {12, 2},  {13, 4},   {16, 6},  {17, 7},
                                       {23, 9}, {24, 2}, {25, 3},  {31, 11}, {33, 5},   {63, 4},  {64, 3},
                                       {65, 9}, {97, 7}, {255, 5}, {256, 4}, {1921, 7}, {3841, 3}};
  for (auto [width, height] : sizes) {
    TBitmap source = RandomBitmap(width, height, random);
    const TBitmap expected = ReferenceHalfSize(source);
    for (HalfSizeRoutine routine : {HalfSizeRoutine::Fastest, HalfSizeRoutine::Portable}) {
      SCOPED_TRACE(testing::Message() << width << "x" << height
                                      << (routine == HalfSizeRoutine::Fastest ? " fastest" : " portable"));
      TBitmap destination;
      HalfSize(source, destination, routine);
      ExpectSamePixels(expected, destination);
    }
  }
}

TEST(HalfSize, SourceAndDestinationMayBeTheSameBitmap) {
  std::mt19937 random(3);
  TBitmap bitmap = RandomBitmap(41, 13, random);
  const TBitmap expected = ReferenceHalfSize(bitmap);
  HalfSize(bitmap, bitmap);
  ExpectSamePixels(expected, bitmap);
}

TEST(StreamingHalfSize, GivesWhatRepeatedHalfSizeGives) {
  std::mt19937 random(11);
  const std::pair<int, int> sizes[] = {{1, 1}, {3, 3}, {4, 4}, {7, 13}, {13, 7}, {33, 18}, {1283, 723}};
  TBitmap streamed(5, 5, TPixelFormat::pf32bit);  // reused from one case to the next, as the pipeline does
  for (auto [width, height] : sizes)
    for (int halvings : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << width << "x" << height << ", " << halvings << " halvings");
      TBitmap source = RandomBitmap(width, height, random);
      TBitmap expected;
      HalfSize(source, expected);
      for (int i = 1; i < halvings; ++i) HalfSize(expected, expected);

      StreamingHalfSize stream(streamed, width, height, halvings);
      for (int y = 0; y < height; ++y) stream.AddRow(source.ScanLine(y));
      ExpectSamePixels(expected, streamed);
    }
}
