// What the JPEG band tests share: today's writer and reader (one libjpeg compressor and
// decompressor) to compare with, and a fixture that saves and loads through the program's glue
// with a given number of coding threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "background/WorkerPool.h"
#include "base/Bitmap.h"
#include "imaging/Antialias.h"
#include "imaging/Jpegvclglue.h"
#include "support/UniqueTempFolder.h"

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// Today's writer: one compressor with libjpeg's defaults at the quality, and what a file from
// elsewhere may set besides.
Bytes PlainEncode(vcl::TBitmap& bitmap, int quality,
                  const std::function<void(jpeg_compress_struct&)>& more = {});

struct Picture {
  unsigned width = 0, height = 0;
  Bytes pixels;  // blue, green, red, rows without padding
  friend bool operator==(const Picture&, const Picture&) = default;
};

// Today's reader: one decompressor, nothing changed but the byte order.
Picture PlainDecode(const Bytes& bytes);

Picture PictureOf(const vcl::TBitmap& bitmap);

// Compares without printing megabytes of pixels.
testing::AssertionResult Same(const Picture& expected, const Picture& actual);

class JpegBands : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::UniqueTempFolder("glimpso-bands");
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    SetCodingThreads(0);
    std::filesystem::remove_all(folder_);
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

  Bytes Save(int threads, vcl::TBitmap& bitmap, int quality, StreamingHalfSize* reducedCopy = nullptr) {
    SetCodingThreads(threads);
    const std::string path = Path("saved.jpg");
    SaveToJpgFile(bitmap, path, quality, FileCreation::Replace, reducedCopy);
    return ReadBytes(path);
  }

  vcl::TBitmap Load(int threads, const Bytes& bytes, const JpegFit* fit = nullptr) {
    SetCodingThreads(threads);
    WriteBytes(Path("load.jpg"), bytes);
    vcl::TBitmap loaded;
    LoadFromJpgFile(loaded, Path("load.jpg"), fit);
    return loaded;
  }

  std::filesystem::path folder_;
};

}  // namespace testsupport
