#include "imaging/JpegBandWriter.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "imaging/Antialias.h"
#include "imaging/JpegObjects.h"
#include "imaging/JpegSegments.h"
#include "vcl/Exception.h"

// Each band is a JPEG file of its own, made by its own compressor with the same parameters and
// a restart marker after every row of MCUs. The DCT, quantisation and chroma downsampling of a
// row of MCUs read only its own pixel rows, and a restart clears all that Huffman coding
// carries from one MCU to the next, so the bands' coded rows are exactly those one compressor
// makes of the whole picture. The file is the first band's header with the full height, the
// coded data of the bands joined by the restart markers that one compressor puts between
// them, and an end-of-image marker. Each band counts its restart markers from RST0, so they
// are renumbered to their place in the file.

namespace {

using imaging::Compressor;
using imaging::JpegErrors;

const std::string kSaveError = "SaveToJpgFile: Error: ";

// libjpeg's default sampling for colour pictures halves the chroma both ways: an MCU covers
// 16 x 16 pixels.
constexpr int kMcuSize = 16;

// A destination manager that collects the compressed bytes in a vector.
struct VectorDestination {
  explicit VectorDestination(std::size_t expected) : initialSize(std::max<std::size_t>(expected, 4096)) {
    manager.init_destination = &Init;
    manager.empty_output_buffer = &Grow;
    manager.term_destination = &Term;
  }
  jpeg_destination_mgr manager{};  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::vector<std::uint8_t> bytes;
  std::size_t initialSize;

 private:
  static VectorDestination& Of(j_compress_ptr info) {
    return *reinterpret_cast<VectorDestination*>(info->dest);
  }
  static void Resize(j_compress_ptr info, std::size_t size) {
    VectorDestination& self = Of(info);
    try {
      self.bytes.resize(size);
    } catch (...) {  // no exception may pass through libjpeg
      ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    }
  }
  static void Init(j_compress_ptr info) {
    VectorDestination& self = Of(info);
    Resize(info, self.initialSize);
    self.manager.next_output_byte = self.bytes.data();
    self.manager.free_in_buffer = self.bytes.size();
  }
  static boolean Grow(j_compress_ptr info) {  // the buffer is full
    VectorDestination& self = Of(info);
    const std::size_t used = self.bytes.size();
    Resize(info, used * 2);
    self.manager.next_output_byte = self.bytes.data() + used;
    self.manager.free_in_buffer = self.bytes.size() - used;
    return TRUE;
  }
  static void Term(j_compress_ptr info) {
    VectorDestination& self = Of(info);
    self.bytes.resize(self.bytes.size() - self.manager.free_in_buffer);
  }
};

struct Band {
  int firstRow = 0;
  int rows = 0;
  std::vector<std::uint8_t> file;  // the band as a JPEG file of its own
  JpegHeaderLayout layout;
  std::size_t dataEnd = 0;  // where its end-of-image marker starts
};

[[noreturn]] void RaiseInternal(const char* what) {
  throw vcl::Exception(kSaveError + "Unexpected band layout (" + what + ")");
}

void EncodeBand(vcl::TBitmap& bitmap, int quality, Band& band, StreamingHalfSize* reducedCopy) {
  // The band's part of the reduced copy, made beside the encode as the whole is without bands.
  vcl::TBitmap part;
  std::unique_ptr<StreamingHalfSize> partCopy;
  if (reducedCopy)
    partCopy = std::make_unique<StreamingHalfSize>(part, bitmap.Width(), band.rows, reducedCopy->Halvings());

  VectorDestination destination(static_cast<std::size_t>(bitmap.Width()) * band.rows / 4);
  {
    JpegErrors errors;
    Compressor compressor(errors);
    if (setjmp(errors.leave)) throw vcl::Exception(kSaveError + errors.message);

    jpeg_compress_struct& info = compressor.info;
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = static_cast<JDIMENSION>(bitmap.Width());
    info.image_height = static_cast<JDIMENSION>(band.rows);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.restart_in_rows = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      JSAMPROW row = bitmap.ScanLine(band.firstRow + static_cast<int>(info.next_scanline));
      jpeg_write_scanlines(&info, &row, 1);
      if (partCopy) partCopy->AddRow(row);
    }
    jpeg_finish_compress(&info);
  }
  band.file = std::move(destination.bytes);

  if (reducedCopy) {
    vcl::TBitmap& whole = reducedCopy->Destination();
    const int firstRow = band.firstRow >> reducedCopy->Halvings();
    for (int y = 0; y < part.Height(); ++y)
      std::copy_n(part.ScanLine(y), part.RowBytes(), whole.ScanLine(firstRow + y));
  }

  const std::optional<JpegHeaderLayout> layout = FindHeaderLayout(band.file);
  if (!layout) RaiseInternal("header");
  band.layout = *layout;
  ScanMarkers markers = FindScanMarkers(band.file, layout->scanData);
  const int mcuRows = (band.rows + kMcuSize - 1) / kMcuSize;
  if (markers.end + 2 != band.file.size() || markers.restarts.size() + 1 != static_cast<std::size_t>(mcuRows))
    RaiseInternal("markers");
  band.dataEnd = markers.end;
  const int firstMcuRow = band.firstRow / kMcuSize;
  for (std::size_t i = 0; i < markers.restarts.size(); ++i)
    band.file[markers.restarts[i] + 1] = static_cast<std::uint8_t>(kRst0 + ((firstMcuRow + i) & 7));
}

[[noreturn]] void RaiseWriteError() {
  JpegErrors errors;  // libjpeg's own words for it, as its stdio destination gives them
  jpeg_compress_struct info{};
  info.err = &errors.manager;
  errors.manager.msg_code = JERR_FILE_WRITE;
  (*errors.manager.format_message)(reinterpret_cast<j_common_ptr>(&info), errors.message);
  throw vcl::Exception(kSaveError + errors.message);
}

void Write(std::FILE* file, const std::uint8_t* bytes, std::size_t count) {
  if (std::fwrite(bytes, 1, count, file) != count) RaiseWriteError();
}

}  // namespace

bool WriteJpegInBands(vcl::TBitmap& bitmap, std::FILE* file, int quality, StreamingHalfSize* reducedCopy,
                      WorkerPool& pool) {
  const int width = bitmap.Width(), height = bitmap.Height();
  const int mcuRows = (height + kMcuSize - 1) / kMcuSize;
  if (pool.Threads() < 2 || static_cast<long long>(width) * height < kSmallestBandedPicture || mcuRows < 2)
    return false;
  if (height > JPEG_MAX_DIMENSION) return false;  // for libjpeg to refuse, as bands would not
  // Parts of a reduced copy must start on a row of their own.
  if (reducedCopy && kMcuSize % (1 << reducedCopy->Halvings()) != 0) return false;

  const int mcuRowsPerBand = (mcuRows + pool.Threads() - 1) / pool.Threads();
  std::vector<Band> bands((mcuRows + mcuRowsPerBand - 1) / mcuRowsPerBand);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    bands[i].firstRow = static_cast<int>(i) * mcuRowsPerBand * kMcuSize;
    bands[i].rows = std::min(mcuRowsPerBand * kMcuSize, height - bands[i].firstRow);
  }
  pool.Run(static_cast<int>(bands.size()),
           [&](int i) { EncodeBand(bitmap, quality, bands[static_cast<std::size_t>(i)], reducedCopy); });

  // The header, where one compressor would give the full height.
  Band& first = bands.front();
  SetFrameHeight(first.file, first.layout, static_cast<unsigned>(height));
  Write(file, first.file.data(), first.layout.scanData);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const Band& band = bands[i];
    if (i > 0) {
      const int mcuRowBefore = band.firstRow / kMcuSize - 1;
      const std::uint8_t restart[] = {0xFF, static_cast<std::uint8_t>(kRst0 + (mcuRowBefore & 7))};
      Write(file, restart, sizeof restart);
    }
    Write(file, band.file.data() + band.layout.scanData, band.dataEnd - band.layout.scanData);
  }
  const std::uint8_t end[] = {0xFF, kEoi};
  Write(file, end, sizeof end);
  if (std::fflush(file) != 0) RaiseWriteError();
  return true;
}
