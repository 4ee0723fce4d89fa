#include "imaging/JpegReadLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "background/WorkerPool.h"
#include "base/Exception.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/ShrinkToFit.h"
#include "imaging/StdioFile.h"
#include "pictures/HostileJpeg.h"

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

// The bytes in a temporary file, at its start.
imaging::StdioFile StreamOf(const std::string& bytes) {
  imaging::StdioFile stream(std::tmpfile());
  std::fwrite(bytes.data(), 1, bytes.size(), stream.get());
  std::rewind(stream.get());
  return stream;
}

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.ScanLine(y), a.ScanLine(y) + 3 * a.Width(), b.ScanLine(y))) return false;
  return true;
}

TEST_F(HostileJpeg, ScansBeyondTheLimitAreRefusedBeforeAnyIsDecoded) {
  // A DC scan and 199 AC scans make the most a picture may have; one more is refused, by the
  // preview and the viewer alike, from memory (counted from the markers) and from a file whose
  // header only libjpeg makes sense of (a stray byte after the start: counted as libjpeg reads).
  const std::string allowed = testsupport::JpegWithRepeatedScans(256, 256, kMostJpegScans - 1);
  const std::string tooMany = testsupport::JpegWithRepeatedScans(256, 256, kMostJpegScans);
  const std::string stray = tooMany.substr(0, 2) + '\0' + tooMany.substr(2);
  for (bool preview : {false, true}) {
    SCOPED_TRACE(preview ? "preview" : "viewer");
    TBitmap read;
    Read(read, Write("allowed.jpg", allowed), preview);
    EXPECT_EQ(read.Width(), 256);
    for (const auto& [name, bytes] : {std::pair{"many.jpg", tooMany}, {"stray.jpg", stray}}) {
      const std::string path = Write(name, bytes);
      TBitmap bitmap(3, 2, TPixelFormat::pf32bit);
      try {
        Read(bitmap, path, preview);
        ADD_FAILURE() << name << ": no error";
      } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.what(), "LoadFromJpgFile: Error: '" + path +
                                "' has more than 200 scans; decoding them would take too long");
      }
      if (name == std::string("many.jpg")) {
        EXPECT_EQ(bitmap.Width(), 3) << "decoded before the refusal";
      }
    }
  }
  TBitmap bitmap;
  try {
    LoadFromJpgMemory(bitmap, tooMany);
    ADD_FAILURE() << "no error from memory";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(
        e.what(),
        "LoadFromJpgFile: Error: The picture has more than 200 scans; decoding them would take too long");
  }
}

TEST_F(HostileJpeg, OnlyWhatTheHeaderMakesPlausibleIsRead) {
  const std::string picture = testsupport::JpegWithAppSegments(64, 48, 0);
  const std::string junk(8 << 20, '\x55');
  const std::string huge = testsupport::JpegDeclaringSize(65535, 65535, true);
  struct Case {
    const char* name;
    std::string file;
    std::optional<std::uint64_t> size;  // measured first
    std::optional<std::string> start;   // of what is read, nothing when the file is left to libjpeg
    std::size_t mostBytes;              // read
    long mostPassed;                    // of the stream, read or not
  };
  const Case cases[] = {
      // 20 APP15 segments of 64 KB, passed over unread.
      {"segments skipped", testsupport::JpegWithAppSegments(64, 48, 20), std::nullopt, picture,
       picture.size(), LONG_MAX},
      // A 64 x 48 picture has 120 blocks of coded data at most: 8 MB after it stay unread.
      {"junk after the picture", picture + junk, std::nullopt, picture, picture.size() + (200 << 10),
       256 << 10},
      // The file grew since it was measured: nothing past that.
      {"grown since measured", picture + junk, picture.size() - 10, picture.substr(0, picture.size() - 10),
       picture.size() - 10, static_cast<long>(picture.size())},
      // A header beyond the budget: the header alone, for the reader to refuse.
      {"declaring 65535 x 65535", huge + junk, std::nullopt, huge.substr(0, 100), 1024, 1024},
      {"no JPEG", testsupport::RandomBytes(1 << 20), std::nullopt, std::nullopt, 0, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    imaging::StdioFile stream = StreamOf(c.file);
    const std::optional<std::vector<char>> bytes =
        ReadJpegFileBytes(stream.get(), c.size, 64 << 20, kJpegDecodeBudget);
    ASSERT_EQ(bytes.has_value(), c.start.has_value());
    if (bytes) {
      EXPECT_EQ(std::string(bytes->data(), std::min(bytes->size(), c.start->size())), *c.start);
      EXPECT_LE(bytes->size(), c.mostBytes);
    }
    EXPECT_LE(std::ftell(stream.get()), c.mostPassed);
  }
}

TEST_F(HostileJpeg, FilesOfJunkSegmentsAndMarkersReadAsTheirPictures) {
  // Many APP15 segments before the picture, on one thread and in bands, fitted and at full
  // size, from a file and from memory; and a header followed by restart markers alone.
  const std::string withSegments = testsupport::JpegWithAppSegments(1024, 512, 40);
  const std::string plain = testsupport::JpegWithAppSegments(1024, 512, 0);
  const JpegFit fit{300, 300};
  for (int threads : {1, 3}) {
    SetCodingThreads(threads);
    for (const JpegFit* f : {static_cast<const JpegFit*>(nullptr), &fit}) {
      TBitmap expected, fromFile, fromMemory;
      LoadFromJpgMemory(expected, plain, f);
      LoadFromJpgFile(fromFile, Write("segments.jpg", withSegments), f);
      LoadFromJpgMemory(fromMemory, withSegments, f);
      EXPECT_TRUE(SamePixels(expected, fromFile)) << threads << " threads";
      EXPECT_TRUE(SamePixels(expected, fromMemory)) << threads << " threads";
    }
    TBitmap markers;
    LoadFromJpgFile(markers,
                    Write("markers.jpg", testsupport::JpegHeaderThenRestartMarkers(1024, 512, 4 << 20)));
    EXPECT_EQ(markers.Width(), 1024);
  }
  SetCodingThreads(0);
}

}  // namespace
