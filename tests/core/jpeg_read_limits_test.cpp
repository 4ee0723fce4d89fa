#include "imaging/JpegReadLimits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "imaging/Jpegvclglue.h"
#include "imaging/ShrinkToFit.h"
#include "imaging/StdioFile.h"
#include "pictures/HostileJpeg.h"
#include "vcl/Exception.h"

using vcl::TBitmap;
using vcl::TPixelFormat;
namespace fs = std::filesystem;

namespace {

constexpr int kPreviewWidth = 600, kPreviewHeight = 450;

class HostileJpeg : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("glimpso-hostile-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path folder_;
};

// The reader of the viewer (full size) or of the preview (fitted to the page's area).
void Read(TBitmap& bitmap, const std::string& path, bool preview) {
  if (preview)
    LoadJpgPreview(bitmap, path, kPreviewWidth, kPreviewHeight);
  else
    LoadFromJpgFile(bitmap, path);
}

TEST_F(HostileJpeg, PicturesThatWouldCostMoreThanTheBudgetAreRefusedByNameAndDeclaredSize) {
  // A progressive file keeps every coefficient of the declared picture besides its pixels. The
  // preview, which would decode at a reduced scale, refuses what the viewer refuses.
  struct Case {
    const char* name;
    bool progressive;
    bool preview;
    const char* cost;
  };
  const Case cases[] = {{"progressive.jpg", true, false, "3.8 GB"},
                        {"progressive.jpg", true, true, "3.8 GB"},
                        {"baseline.jpg", false, false, "1.9 GB"},
                        {"baseline.jpg", false, true, "1.9 GB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.preview ? " in the preview" : " in the viewer"));
    const std::string path = Write(c.name, testsupport::JpegDeclaringSize(26000, 26000, c.progressive));
    TBitmap bitmap(3, 2, TPixelFormat::pf32bit);
    try {
      Read(bitmap, path, c.preview);
      ADD_FAILURE() << "no error";
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(e.what(), "LoadFromJpgFile: Error: '" + path +
                              "' declares 26000 x 26000 pixels; reading it would take " + c.cost +
                              ", more than the 1 GB allowed");
    }
    EXPECT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
  }
}

TEST_F(HostileJpeg, LargeSnapshotsWithinTheBudgetStillOpenAndPreview) {
  TBitmap wide(11520, 2160);
  const std::string path = (folder_ / "wide.jpg").string();
  SaveToJpgFile(wide, path, 90);
  TBitmap full, preview;
  LoadFromJpgFile(full, path);
  EXPECT_EQ(full.Width(), 11520);
  EXPECT_EQ(full.Height(), 2160);
  LoadJpgPreview(preview, path, kPreviewWidth, kPreviewHeight);
  EXPECT_EQ(preview.Width(), 11520 >> 5);
  EXPECT_EQ(preview.Height(), 2160 >> 5);
}

TEST_F(HostileJpeg, OnlyTheHeaderIsReadBeforeARefusal) {
  // A refused header, or no JPEG at all, followed by a lot of data that must stay unread.
  const std::string tail(std::size_t{1} << 20, '\0');
  const std::string inputs[] = {testsupport::JpegDeclaringSize(65535, 65535, true) + tail, "GIF89a" + tail};
  for (const std::string& bytes : inputs) {
    imaging::StdioFile stream(std::tmpfile());
    ASSERT_TRUE(stream);
    std::fwrite(bytes.data(), 1, bytes.size(), stream.get());
    std::rewind(stream.get());
    TBitmap bitmap;
    EXPECT_THROW(LoadFromJpgStream(bitmap, stream.get(), kJpegDecodeBudget), vcl::Exception);
    EXPECT_LE(std::ftell(stream.get()), 64 << 10);
  }
}

}  // namespace
