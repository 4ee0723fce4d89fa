// The JPEG reader in bands against one libjpeg decompressor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <functional>
#include <string_view>
#include "core/support/JpegBands.h"

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "imaging/JpegBandReader.h"
#include "pictures/DesktopImage.h"
#include "pictures/HostileJpeg.h"

using testsupport::JpegBands, testsupport::PlainDecode, testsupport::PlainEncode, testsupport::PictureOf,
    testsupport::Same, testsupport::Bytes;
using vcl::TBitmap;

namespace {

// Files as others write them: another sampling, a longer restart interval.
const std::pair<const char*, std::function<void(jpeg_compress_struct&)>> kBandedFiles[] = {
    {"ours", {}},  // SaveToJpgFile's file
    {"three rows of MCUs per interval", [](jpeg_compress_struct& info) { info.restart_in_rows = 3; }},
    {"4:4:4, a row of MCUs per interval",
     [](jpeg_compress_struct& info) {
       // Luma loses its default 2 x 2 sampling, so an MCU covers 8 x 8 pixels instead of 16 x 16
       // and a restart interval of one row spans 8 lines.
       info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
       info.restart_in_rows = 1;
     }},
    {"4:2:2, two rows of MCUs per interval",
     [](jpeg_compress_struct& info) {
       // Only the vertical factor drops to 1: MCUs stay 16 pixels wide but are 8 high, so two rows
       // of them span 16 lines.
       info.comp_info[0].v_samp_factor = 1;
       info.restart_in_rows = 2;
     }},
};

TEST_F(JpegBands, ReadInBandsAsByOneDecompressorAtEveryScale) {
  TBitmap bitmap = testsupport::MakeDesktopImage(1003, 757);
  const JpegFit fits[] = {
      {2000, 2000}, {600, 400}, {250, 190}, {130, 95}, {30, 20}};  // 1/1 to 1/8 and halved
  for (const auto& [name, settings] : kBandedFiles) {
    // An empty std::function tests false, which sends the first entry through SaveToJpgFile and
    // the others through PlainEncode.
    const Bytes file = settings ? PlainEncode(bitmap, 90, settings) : Save(1, bitmap, 90);
    for (const JpegFit& fit : fits) {
      SCOPED_TRACE(std::string(name) + " in " + std::to_string(fit.maxWidth));
      EXPECT_TRUE(Same(PictureOf(Load(1, file, &fit)), PictureOf(Load(3, file, &fit))));
    }
    // Load(1) and Load(3) could share a mistake, so the full-size picture is also held against
    // libjpeg used directly.
    EXPECT_TRUE(Same(PlainDecode(file), PictureOf(Load(2, file)))) << name;
  }
}

// Whether the reader takes the file in bands, decided from the header and the markers.
bool ReadsInBands(const Bytes& file) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  // The error manager must be in place before jpeg_create_decompress, which already reports its
  // failures through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);
  // libjpeg has no conversion from CMYK to BGR, so such a file keeps the output space the header
  // gave it.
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
  // The countdown runs only when a marker is found, as && stops earlier otherwise. Interval 20
  // thus picks the 21st marker: in a regular sequence that is 0xD4, which becomes 0xD0 + (0xD4 +
  // 3) % 8 = 0xD7.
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
  // With 16-pixel MCUs a row of 1003 pixels has 63 of them, so an interval of 7 puts nine
  // intervals in each row.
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
  // Without this check, a reader that refused every file would pass the EXPECT_FALSE below.
  EXPECT_TRUE(ReadsInBands(ours));
  // An eighth of 1003 x 757, rounded up, is 126 x 95, which just fits.
  const JpegFit eighth{130, 95};
  for (const auto& [name, file] : files) {
    EXPECT_FALSE(ReadsInBands(file)) << name;
    EXPECT_TRUE(Same(PictureOf(Load(1, file)), PictureOf(Load(3, file)))) << name;
    EXPECT_TRUE(Same(PictureOf(Load(1, file, &eighth)), PictureOf(Load(3, file, &eighth)))) << name;
  }
}

}  // namespace
