// The JPEG writer in bands against one libjpeg compressor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "core/support/JpegBands.h"
#include "imaging/JpegBandWriter.h"
#include "pictures/DesktopImage.h"

using testsupport::JpegBands, testsupport::PlainDecode, testsupport::PlainEncode, testsupport::PictureOf,
    testsupport::Same, testsupport::Bytes;
using vcl::TBitmap;

namespace {

// Odd sizes end in a band of a part of a row of MCUs; the thin ones have one row of MCUs or
// too few pixels for bands, and must come out the same all the same. The largest, a cockpit of
// three monitors, at the capture's usual quality only, to keep the test short.
struct Size {
  int width, height;
  std::vector<int> qualities = {25, 90, 100};
};
const Size kSizes[] = {{1001, 263}, {700, 400}, {513, 511}, {65500, 40},        {1, 1}, {1, 1000}, {1000, 1},
                       {8, 8},      {65500, 8}, {17, 23},   {11520, 2160, {90}}};

TEST_F(JpegBands, WrittenInBandsAsByOneCompressorAndDecodedAsTodaysFile) {
  for (const Size& size : kSizes) {
    TBitmap bitmap = testsupport::MakeDesktopImage(size.width, size.height);
    for (int quality : size.qualities) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + " at " +
                   std::to_string(quality));
      const Bytes banded = Save(3, bitmap, quality);
      EXPECT_TRUE(banded == Save(1, bitmap, quality));  // byte for byte
      EXPECT_TRUE(Same(PlainDecode(PlainEncode(bitmap, quality)), PlainDecode(banded)));
    }
  }
  // More threads than rows of MCUs.
  TBitmap flat = testsupport::MakeDesktopImage(20000, 40);
  EXPECT_TRUE(Save(16, flat, 90) == Save(1, flat, 90));
}

TEST_F(JpegBands, ReducedCopyMadeInBandsIsExact) {
  for (const Size& size : {Size{1003, 757}, Size{2561, 1443}})
    for (int halvings : {1, 2}) {
      TBitmap bitmap = testsupport::MakeDesktopImage(size.width, size.height);
      TBitmap banded, expected;
      StreamingHalfSize reduced(banded, size.width, size.height, halvings);
      Save(3, bitmap, 90, &reduced);
      expected.Assign(bitmap);
      for (int i = 0; i < halvings; ++i) HalfSize(expected, expected);
      EXPECT_TRUE(Same(PictureOf(expected), PictureOf(banded))) << size.width << " halved " << halvings;
    }
}

TEST_F(JpegBands, ErrorsAreThoseOfOneCompressor) {
  for (int threads : {1, 3}) {
    SetCodingThreads(threads);
    TBitmap tall(16, 70000);
    try {
      SaveToJpgFile(tall, Path("tall.jpg"), 90);
      ADD_FAILURE() << "no error with " << threads << " threads";
    } catch (const vcl::Exception& e) {
      EXPECT_STREQ(e.what(), "SaveToJpgFile: Error: Maximum supported image dimension is 65500 pixels");
    }
#ifndef _WIN32
    TBitmap bitmap = testsupport::MakeDesktopImage(1003, 757);
    try {
      SaveToJpgFile(bitmap, "/dev/full", 90);
      ADD_FAILURE() << "no error with " << threads << " threads";
    } catch (const vcl::Exception& e) {
      EXPECT_STREQ(e.what(), "SaveToJpgFile: Error: Output file write error --- out of disk space?");
    }
#endif
  }
}

TEST_F(JpegBands, MemoryRunningOutInABandIsTheWritersError) {
  // A band's block for its coded data cannot be had (less allowed than the 64 KB it starts
  // with): libjpeg's out-of-memory error, raised after the writer has left libjpeg (and the
  // handler that caught the failure) behind.
  SetCodingThreads(3);
  SetBandMemoryLimit(32 << 10);
  TBitmap bitmap = testsupport::MakeDesktopImage(1003, 757);
  try {
    SaveToJpgFile(bitmap, Path("band.jpg"), 100);
    ADD_FAILURE() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(e.what(), "SaveToJpgFile: Error: Insufficient memory (case 0)");
  }
  SetBandMemoryLimit(0);
  EXPECT_TRUE(SaveToJpgFile(bitmap, Path("band.jpg"), 100));
}

}  // namespace
