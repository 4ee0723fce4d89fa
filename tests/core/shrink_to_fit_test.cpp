#include "imaging/ShrinkToFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/Exception.h"
#include "imaging/Antialias.h"
#include "imaging/Jpegvclglue.h"
#include "pictures/DesktopImage.h"
#include "support/UniqueTempFolder.h"

using vcl::TBitmap;
namespace fs = std::filesystem;

namespace {

struct Fit {
  int width, height, maxWidth, maxHeight;
  int halvings, shownWidth, shownHeight;
};

// Sizes as repeated halving gives them; the last columns show where the preview reader must
// crop its scaled decode (which rounds up) to agree with halving (which rounds down).
const Fit kFits[] = {
    {1280, 1024, 338, 461, 2, 320, 256}, {300, 200, 338, 461, 0, 300, 200},  // fits: full size
    {338, 100, 338, 461, 0, 338, 100},                                       // exactly as wide: not halved
    {1001, 751, 260, 200, 2, 250, 187},   // odd sizes lose a column and a row per halving
    {1003, 755, 260, 200, 2, 250, 188},   // 1/4 decode gives 251 x 189
    {3840, 2160, 600, 450, 3, 480, 270},  // all by DCT scaling
    {3841, 2167, 200, 200, 5, 120, 67},   // 1/8 by DCT, then two halvings
    {1283, 1021, 0, 0, 11, 0, 0},         // a box of nothing: halved to nothing
    {4000, 10, 5000, 0, 4, 250, 0},       // one side reaches zero first
};

TEST(HalvingsToFit, CountsHalvingsUntilBothSidesFit) {
  for (const Fit& f : kFits)
    EXPECT_EQ(HalvingsToFit(f.width, f.height, f.maxWidth, f.maxHeight), f.halvings)
        << f.width << " x " << f.height << " in " << f.maxWidth << " x " << f.maxHeight;
  EXPECT_EQ(HalvingsToFit(100, 100, -5, 50), HalvingsToFit(100, 100, 0, 50));  // never endless
}

TEST(ShrinkToFit, HalvesWithHalfSizeUntilItFits) {
  TBitmap picture = testsupport::MakeDesktopImage(1001, 751);
  TBitmap expected;
  expected.Assign(picture);
  HalfSize(expected, expected);
  HalfSize(expected, expected);

  ShrinkToFit(picture, 260, 200);
  ASSERT_EQ(picture.Width(), 250);
  ASSERT_EQ(picture.Height(), 187);
  for (int y = 0; y < 187; ++y)
    ASSERT_EQ(std::memcmp(picture.ScanLine(y), expected.ScanLine(y), 250 * 3), 0) << "row " << y;

  TBitmap fits = testsupport::MakeDesktopImage(300, 200);
  ShrinkToFit(fits, 300, 200);
  EXPECT_EQ(fits.Width(), 300);
  EXPECT_EQ(fits.Height(), 200);
}

class JpegPreview : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::UniqueTempFolder("glimpso-preview");
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

double Psnr(const TBitmap& a, const TBitmap& b) {
  double squares = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int i = 0; i < 3 * a.Width(); ++i) {
      const double d = double(a.ScanLine(y)[i]) - double(b.ScanLine(y)[i]);
      squares += d * d;
    }
  const double mean = squares / (3.0 * a.Width() * a.Height());
  return mean == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mean);
}

TEST_F(JpegPreview, SameSizeAsFullDecodeAndHalvingAndTheSamePictureWithinJpegLoss) {
  for (const Fit& f : kFits) {
    const std::string what = std::to_string(f.width) + " x " + std::to_string(f.height) + " in " +
                             std::to_string(f.maxWidth) + " x " + std::to_string(f.maxHeight);
    TBitmap snapshot = testsupport::MakeDesktopImage(f.width, f.height);
    const std::string path = Path("snap.jpg");
    SaveToJpgFile(snapshot, path, 90);

    TBitmap halved;
    LoadFromJpgFile(halved, path);
    ShrinkToFit(halved, f.maxWidth, f.maxHeight);
    TBitmap preview(7, 7, vcl::TPixelFormat::pf32bit);
    LoadJpgPreview(preview, path, f.maxWidth, f.maxHeight);

    ASSERT_EQ(preview.Width(), f.shownWidth) << what;
    ASSERT_EQ(preview.Height(), f.shownHeight) << what;
    ASSERT_EQ(halved.Width(), f.shownWidth) << what;
    ASSERT_EQ(halved.Height(), f.shownHeight) << what;
    EXPECT_EQ(preview.PixelFormat(), vcl::TPixelFormat::pf24bit) << what;
    if (!preview.Empty()) {
      EXPECT_GE(Psnr(preview, halved), 35.0) << what;
    }
  }
}

TEST_F(JpegPreview, ErrorsAreTheReadersAndKeepTheBitmap) {
  TBitmap bitmap(5, 4);
  try {
    LoadJpgPreview(bitmap, Path("missing.jpg"), 100, 100);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "LoadFromJpgFile: Cant open file '" + Path("missing.jpg") + "'");
  }
  std::FILE* text = std::fopen(Path("text.jpg").c_str(), "wb");
  std::fputs("not a picture", text);
  std::fclose(text);
  try {
    LoadJpgPreview(bitmap, Path("text.jpg"), 100, 100);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("LoadFromJpgFile: Error: Not a JPEG file", 0), 0u) << e.what();
  }
  EXPECT_EQ(bitmap.Width(), 5);
  EXPECT_EQ(bitmap.Height(), 4);
}

}  // namespace
