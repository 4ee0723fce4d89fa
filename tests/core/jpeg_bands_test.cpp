// The JPEG writer and reader in bands against one libjpeg compressor and decompressor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "background/WorkerPool.h"
#include "base/Exception.h"
#include "imaging/Antialias.h"
#include "imaging/JpegBandReader.h"
#include "imaging/JpegBandWriter.h"
#include "imaging/Jpegvclglue.h"
#include "pictures/DesktopImage.h"
#include "pictures/HostileJpeg.h"
#include "pictures/PlainJpeg.h"

using vcl::TBitmap;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Today's writer: one compressor with libjpeg's defaults at the quality, and what a file from
// elsewhere may set besides.
Bytes PlainEncode(TBitmap& bitmap, int quality, const std::function<void(jpeg_compress_struct&)>& more = {}) {
  return testsupport::PlainJpeg(bitmap, quality, more);
}

struct Picture {
  unsigned width = 0, height = 0;
  Bytes pixels;  // blue, green, red, rows without padding
  friend bool operator==(const Picture&, const Picture&) = default;
};

// Today's reader: one decompressor, nothing changed but the byte order.
Picture PlainDecode(const Bytes& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  Picture picture{info.output_width, info.output_height, {}};
  picture.pixels.resize(std::size_t{picture.width} * 3 * picture.height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.pixels.data() + std::size_t{picture.width} * 3 * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

Picture PictureOf(const TBitmap& bitmap) {
  Picture picture{static_cast<unsigned>(bitmap.Width()), static_cast<unsigned>(bitmap.Height()), {}};
  for (int y = 0; y < bitmap.Height(); ++y)
    picture.pixels.insert(picture.pixels.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + 3 * bitmap.Width());
  return picture;
}

// Compares without printing megabytes of pixels.
testing::AssertionResult Same(const Picture& expected, const Picture& actual) {
  if (expected == actual) return testing::AssertionSuccess();
  if (expected.width != actual.width || expected.height != actual.height)
    return testing::AssertionFailure() << actual.width << " x " << actual.height << " instead of "
                                       << expected.width << " x " << expected.height;
  std::size_t at = 0;
  while (expected.pixels[at] == actual.pixels[at]) ++at;
  const std::size_t row = at / (3 * std::size_t{expected.width});
  return testing::AssertionFailure() << "first difference in row " << row << ", column "
                                     << at % (3 * std::size_t{expected.width}) / 3;
}

class JpegBands : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / (std::string("glimpso-bands-") + test->name() + "-" +
                                           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    SetCodingThreads(0);
    fs::remove_all(folder_);
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  static Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteBytes(const std::string& path, const Bytes& bytes) const {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  Bytes Save(int threads, TBitmap& bitmap, int quality, StreamingHalfSize* reducedCopy = nullptr) {
    SetCodingThreads(threads);
    const std::string path = Path("saved.jpg");
    SaveToJpgFile(bitmap, path, quality, FileCreation::Replace, reducedCopy);
    return ReadBytes(path);
  }

  TBitmap Load(int threads, const Bytes& bytes, const JpegFit* fit = nullptr) {
    SetCodingThreads(threads);
    WriteBytes(Path("load.jpg"), bytes);
    TBitmap loaded;
    LoadFromJpgFile(loaded, Path("load.jpg"), fit);
    return loaded;
  }

  fs::path folder_;
};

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

// Files as others write them: another sampling, a longer restart interval.
const std::pair<const char*, std::function<void(jpeg_compress_struct&)>> kBandedFiles[] = {
    {"ours", {}},  // SaveToJpgFile's file
    {"three rows of MCUs per interval", [](jpeg_compress_struct& info) { info.restart_in_rows = 3; }},
    {"4:4:4, a row of MCUs per interval",
     [](jpeg_compress_struct& info) {
       info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
       info.restart_in_rows = 1;
     }},
    {"4:2:2, two rows of MCUs per interval",
     [](jpeg_compress_struct& info) {
       info.comp_info[0].v_samp_factor = 1;
       info.restart_in_rows = 2;
     }},
};

TEST_F(JpegBands, ReadInBandsAsByOneDecompressorAtEveryScale) {
  TBitmap bitmap = testsupport::MakeDesktopImage(1003, 757);
  const JpegFit fits[] = {
      {2000, 2000}, {600, 400}, {250, 190}, {130, 95}, {30, 20}};  // 1/1 to 1/8 and halved
  for (const auto& [name, settings] : kBandedFiles) {
    const Bytes file = settings ? PlainEncode(bitmap, 90, settings) : Save(1, bitmap, 90);
    for (const JpegFit& fit : fits) {
      SCOPED_TRACE(std::string(name) + " in " + std::to_string(fit.maxWidth));
      EXPECT_TRUE(Same(PictureOf(Load(1, file, &fit)), PictureOf(Load(3, file, &fit))));
    }
    EXPECT_TRUE(Same(PlainDecode(file), PictureOf(Load(2, file)))) << name;
  }
}

// Whether the reader takes the file in bands, decided from the header and the markers.
bool ReadsInBands(const Bytes& file) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  if (info.out_color_space != JCS_CMYK) info.out_color_space = JCS_EXT_BGR;
  TBitmap bitmap(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
  WorkerPool pool(3);
  const bool banded =
      ReadJpegInBands(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), info, bitmap,
                      info.image_width, info.image_height, pool);
  jpeg_destroy_decompress(&info);
  return banded;
}

// Changes the number of the restart marker after the given interval.
Bytes MarkerRenumbered(Bytes file, int interval) {
  for (std::size_t at = 0; at + 1 < file.size(); ++at)
    if (file[at] == 0xFF && file[at + 1] >= 0xD0 && file[at + 1] <= 0xD7 && interval-- == 0) {
      file[at + 1] = static_cast<std::uint8_t>(0xD0 + (file[at + 1] + 3) % 8);
      break;
    }
  return file;
}

TEST_F(JpegBands, OtherFilesAreReadAsBefore) {
  TBitmap bitmap = testsupport::MakeDesktopImage(1003, 757);
  const Bytes ours = Save(1, bitmap, 90);
  Bytes cut = ours;
  cut.resize(cut.size() * 2 / 3);
  const std::pair<const char*, Bytes> files[] = {
      {"without restart markers", PlainEncode(bitmap, 90)},
      {"markers within rows of MCUs", PlainEncode(bitmap, 90, [](auto& info) { info.restart_interval = 7; })},
      {"progressive", PlainEncode(bitmap, 90, [](auto& info) { jpeg_simple_progression(&info); })},
      {"greyscale", PlainEncode(bitmap, 90, [](auto& info) { jpeg_set_colorspace(&info, JCS_GRAYSCALE); })},
      {"a marker out of sequence", MarkerRenumbered(ours, 20)},
      {"cut short", cut},
      // Megabytes of markers where the coded data should be: the search for them stops at one
      // too many.
      {"a header, then restart markers only",
       [] {
         const std::string bytes = testsupport::JpegHeaderThenRestartMarkers(1003, 757, 1 << 20);
         return Bytes(bytes.begin(), bytes.end());
       }()},
  };
  EXPECT_TRUE(ReadsInBands(ours));
  const JpegFit eighth{130, 95};
  for (const auto& [name, file] : files) {
    EXPECT_FALSE(ReadsInBands(file)) << name;
    EXPECT_TRUE(Same(PictureOf(Load(1, file)), PictureOf(Load(3, file)))) << name;
    EXPECT_TRUE(Same(PictureOf(Load(1, file, &eighth)), PictureOf(Load(3, file, &eighth)))) << name;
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
