#include "imaging/Jpegvclglue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "base/Exception.h"
#include "pictures/DesktopImage.h"
#include "support/Pixels.h"
#include "support/UniqueTempFolder.h"

using vcl::TBitmap;
using vcl::TPixelFormat;
namespace fs = std::filesystem;

namespace {

class JpegFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::UniqueTempFolder("glimpso-jpeg");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using testsupport::PaintRect;
using testsupport::Pixel;
using testsupport::PixelOf;

testing::AssertionResult IsRed(Pixel p) {
  if (p.r > 220 && p.g < 40 && p.b < 40) return testing::AssertionSuccess();
  return testing::AssertionFailure() << p;
}

// Writes a JPEG in a colour space the program never writes itself, straight through libjpeg.
// `sample` gives the components of pixel (x, y) in the file's input colour space.
template <typename Sample>
void WriteJpeg(const std::string& path, int width, int height, J_COLOR_SPACE input, int components,
               J_COLOR_SPACE stored, Sample sample) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = input;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, stored);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width * components));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) sample(x, y, &row[static_cast<std::size_t>(x * components)]);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

TBitmap ColourBlocks(int width, int height, TPixelFormat format = TPixelFormat::pf24bit) {
  TBitmap bitmap(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      PaintRect(
          bitmap, x, y, x + 1, y + 1,
          {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height), 128});
  PaintRect(bitmap, 0, 0, width / 2, height / 2, {0, 0, 255});       // red, top left
  PaintRect(bitmap, width / 2, 0, width, height / 2, {255, 0, 0});   // blue, top right
  PaintRect(bitmap, 0, height / 2, width / 2, height, {0, 255, 0});  // green, bottom left
  return bitmap;
}

}  // namespace

TEST_F(JpegFiles, RoundTripKeepsSizeAndColours) {
  for (auto [width, height] : {std::pair{64, 48}, std::pair{37, 23}}) {
    TBitmap original = ColourBlocks(width, height);
    const std::string path = Path("round.jpg");
    ASSERT_TRUE(SaveToJpgFile(original, path, 90));

    TBitmap loaded(3, 3, TPixelFormat::pf32bit);
    LoadFromJpgFile(loaded, path);
    ASSERT_EQ(loaded.Width(), width);
    ASSERT_EQ(loaded.Height(), height);
    EXPECT_EQ(loaded.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_TRUE(IsRed(PixelOf(loaded, width / 4, height / 4)));
    const Pixel blue = PixelOf(loaded, 3 * width / 4, height / 4);
    EXPECT_TRUE(blue.b > 220 && blue.r < 40) << blue;

    long difference = 0;
    for (int y = 0; y < height; ++y)
      for (int i = 0; i < 3 * width; ++i)
        difference += std::abs(loaded.ScanLine(y)[i] - original.ScanLine(y)[i]);
    // Hard colour edges off the 8 x 8 grid cost a few levels on average; exchanged red and blue
    // would cost over fifty.
    EXPECT_LT(difference / (3.0 * width * height), 12.0) << width << "x" << height;
  }
}

TEST_F(JpegFiles, ThirtyTwoBitBitmapIsSavedAsTwentyFourBit) {
  TBitmap bitmap = ColourBlocks(32, 16, TPixelFormat::pf32bit);
  ASSERT_TRUE(SaveToJpgFile(bitmap, Path("deep.jpg"), 80));
  EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
  EXPECT_EQ(bitmap.Width(), 32);
  TBitmap loaded;
  LoadFromJpgFile(loaded, Path("deep.jpg"));
  EXPECT_TRUE(IsRed(PixelOf(loaded, 4, 4)));
}

TEST_F(JpegFiles, SaveErrors) {
  TBitmap bitmap = ColourBlocks(8, 8);
  const std::string missing = Path("no-such-folder") + "/shot.jpg";
  try {
    SaveToJpgFile(bitmap, missing, 90);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.what(), "SaveToJpgFile: Can't create output file '" + missing + "'");
  }

  // libjpeg's own refusal comes back as the program's error, with libjpeg's text.
  TBitmap tooWide(70000, 1);
  try {
    SaveToJpgFile(tooWide, Path("wide.jpg"), 90);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(e.what(), "SaveToJpgFile: Error: Maximum supported image dimension is 65500 pixels");
  }
}

TEST_F(JpegFiles, NewFileNeverReplacesAnExistingOne) {
  const std::string path = Path("taken.jpg");
  WriteBytes(path, {'k', 'e', 'e', 'p'});
  TBitmap bitmap = ColourBlocks(16, 16);
  EXPECT_FALSE(SaveToJpgFile(bitmap, path, 90, FileCreation::New));
  EXPECT_EQ(ReadBytes(path), (std::vector<char>{'k', 'e', 'e', 'p'}));

  EXPECT_TRUE(SaveToJpgFile(bitmap, path, 90, FileCreation::Replace));
  TBitmap loaded;
  LoadFromJpgFile(loaded, path);
  EXPECT_EQ(loaded.Width(), 16);

  EXPECT_TRUE(SaveToJpgFile(bitmap, Path("free.jpg"), 90, FileCreation::New));
  LoadFromJpgFile(loaded, Path("free.jpg"));
  EXPECT_TRUE(IsRed(PixelOf(loaded, 2, 2)));
}

TEST_F(JpegFiles, LoadingAMissingFileKeepsTheBitmap) {
  TBitmap bitmap(5, 4, TPixelFormat::pf32bit);
  const std::string missing = Path("missing.jpg");
  try {
    LoadFromJpgFile(bitmap, missing);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.what(), "LoadFromJpgFile: Cant open file '" + missing + "'");
  }
  EXPECT_EQ(bitmap.Width(), 5);
  EXPECT_EQ(bitmap.Height(), 4);
  EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
}

TEST_F(JpegFiles, UnreadableHeadersAreLibjpegErrorsAndKeepTheBitmap) {
  TBitmap good = ColourBlocks(16, 16);
  SaveToJpgFile(good, Path("good.jpg"), 90);
  std::vector<char> header = ReadBytes(Path("good.jpg"));
  header.resize(100);
  WriteBytes(Path("header-cut.jpg"), header);
  WriteBytes(Path("text.jpg"), {'H', 'e', 'l', 'l', 'o'});
  WriteBytes(Path("empty.jpg"), {});

  const std::pair<const char*, const char*> cases[] = {
      {"text.jpg", "LoadFromJpgFile: Error: Not a JPEG file: starts with 0x48 0x65"},
      {"empty.jpg", "LoadFromJpgFile: Error: Empty input file"},
      {"header-cut.jpg", "LoadFromJpgFile: Error: JPEG datastream contains no image"}};
  for (auto [name, message] : cases) {
    TBitmap bitmap(5, 4, TPixelFormat::pf32bit);
    try {
      LoadFromJpgFile(bitmap, Path(name));
      ADD_FAILURE() << name << ": no error";
    } catch (const vcl::Exception& e) {
      EXPECT_STREQ(e.what(), message) << name;
    }
    EXPECT_EQ(bitmap.Width(), 5) << name;
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit) << name;
  }
}

TEST_F(JpegFiles, FileCutShortInTheDataStillLoads) {
  TBitmap desktop = testsupport::MakeDesktopImage(320, 200);
  SaveToJpgFile(desktop, Path("whole.jpg"), 90);
  std::vector<char> bytes = ReadBytes(Path("whole.jpg"));
  bytes.resize(bytes.size() / 2);
  WriteBytes(Path("half.jpg"), bytes);

  TBitmap loaded;
  LoadFromJpgFile(loaded, Path("half.jpg"));  // libjpeg warns and fills the rest
  EXPECT_EQ(loaded.Width(), 320);
  EXPECT_EQ(loaded.Height(), 200);
}

TEST_F(JpegFiles, GreyscaleFileBecomesColour) {
  const std::string path = Path("grey.jpg");
  WriteJpeg(path, 40, 30, JCS_GRAYSCALE, 1, JCS_GRAYSCALE,
            [](int x, int, JSAMPLE* grey) { *grey = static_cast<JSAMPLE>(x < 20 ? 30 : 220); });
  TBitmap loaded(2, 2, TPixelFormat::pf32bit);
  LoadFromJpgFile(loaded, path);
  ASSERT_EQ(loaded.Width(), 40);
  ASSERT_EQ(loaded.PixelFormat(), TPixelFormat::pf24bit);
  for (auto [x, expected] : {std::pair{5, 30}, std::pair{35, 220}}) {
    const Pixel p = PixelOf(loaded, x, 15);
    EXPECT_NEAR(p.b, expected, 3);
    EXPECT_EQ(p.g, p.b);
    EXPECT_EQ(p.r, p.b);
  }
}

TEST_F(JpegFiles, CmykAndYcckFilesBecomeColour) {
  // Inks as Photoshop stores them: inverted, 255 meaning none. Left half red (magenta and
  // yellow ink), right half dark grey (black ink only).
  auto inks = [](int x, int, JSAMPLE* cmyk) {
    const bool red = x < 16;
    cmyk[0] = 255;
    cmyk[1] = red ? 0 : 255;
    cmyk[2] = red ? 0 : 255;
    cmyk[3] = red ? 255 : 155;
  };
  for (J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
    const std::string path = Path(stored == JCS_CMYK ? "cmyk.jpg" : "ycck.jpg");
    WriteJpeg(path, 32, 16, JCS_CMYK, 4, stored, inks);
    TBitmap loaded;
    LoadFromJpgFile(loaded, path);
    ASSERT_EQ(loaded.Width(), 32) << path;
    ASSERT_EQ(loaded.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_TRUE(IsRed(PixelOf(loaded, 4, 8))) << path;
    const Pixel grey = PixelOf(loaded, 28, 8);
    EXPECT_NEAR(grey.r, 155, 6) << path;
    EXPECT_NEAR(grey.g, 155, 6) << path;
    EXPECT_NEAR(grey.b, 155, 6) << path;

    const JpegFit quarter{8, 4};  // through a row buffer of four components, cropped
    LoadFromJpgFile(loaded, path, &quarter);
    ASSERT_EQ(loaded.Width(), 8) << path;
    ASSERT_EQ(loaded.Height(), 4) << path;
    EXPECT_TRUE(IsRed(PixelOf(loaded, 1, 2))) << path;
    EXPECT_NEAR(PixelOf(loaded, 7, 2).r, 155, 6) << path;
  }
}

TEST_F(JpegFiles, BytesInMemoryReadAsTheFileDoes) {
  TBitmap original = ColourBlocks(37, 23);
  ASSERT_TRUE(SaveToJpgFile(original, Path("blocks.jpg"), 90));
  const std::vector<char> bytes = ReadBytes(Path("blocks.jpg"));
  TBitmap fromFile, fromMemory;
  LoadFromJpgFile(fromFile, Path("blocks.jpg"));
  LoadFromJpgMemory(fromMemory, std::string_view(bytes.data(), bytes.size()));
  ASSERT_EQ(fromMemory.Width(), 37);
  ASSERT_EQ(fromMemory.Height(), 23);
  for (int y = 0; y < 23; ++y)
    ASSERT_EQ(std::memcmp(fromMemory.ScanLine(y), fromFile.ScanLine(y), 37 * 3), 0);

  struct Case {
    std::string_view bytes;
    const char* message;
  } cases[] = {
      {{}, "LoadFromJpgFile: Error: Empty input file"},
      {"GIF89a", "LoadFromJpgFile: Error: Not a JPEG file: starts with 0x47 0x49"},
      {std::string_view(bytes.data(), 20), "LoadFromJpgFile: Error: "},  // header cut short
  };
  for (const Case& c : cases) {
    TBitmap kept(3, 2);
    try {
      LoadFromJpgMemory(kept, c.bytes);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    EXPECT_EQ(kept.Width(), 3);
  }
}

TEST_F(JpegFiles, HeaderClaimingAHugePictureIsRefused) {
  TBitmap small = ColourBlocks(16, 16);
  SaveToJpgFile(small, Path("small.jpg"), 90);
  std::vector<char> bytes = ReadBytes(Path("small.jpg"));
  // The frame header: FF C0, length, precision, height, width (big-endian).
  std::size_t frame = 2;
  while (frame + 1 < bytes.size() && !(static_cast<std::uint8_t>(bytes[frame]) == 0xFF &&
                                       static_cast<std::uint8_t>(bytes[frame + 1]) == 0xC0))
    ++frame;
  ASSERT_LT(frame + 9, bytes.size());
  for (std::size_t offset : {frame + 5, frame + 7}) {
    bytes[offset] = static_cast<char>(65000 >> 8);
    bytes[offset + 1] = static_cast<char>(65000 & 0xFF);
  }
  WriteBytes(Path("huge.jpg"), bytes);

  TBitmap bitmap(3, 2, TPixelFormat::pf32bit);
  try {
    LoadFromJpgFile(bitmap, Path("huge.jpg"));
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.what(),
              "LoadFromJpgFile: Error: '" + Path("huge.jpg") +
                  "' declares 65000 x 65000 pixels; reading it would take 11.8 GB, more than the 1 GB "
                  "allowed");
  }
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
}
