#include "imaging/JpegBandWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "base/Exception.h"
#include "imaging/Antialias.h"
#include "imaging/JpegObjects.h"
#include "imaging/JpegSegments.h"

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
using imaging::kSaveError;

// libjpeg's default sampling for colour pictures halves the chroma both ways: an MCU covers
// 16 x 16 pixels.
constexpr int kMcuSize = 16;

std::atomic<std::size_t> bandMemoryLimit = 0;

// A destination manager that collects the compressed bytes in memory kept from one picture to
// the next: memory written for the first time costs a page fault every 4 KB, which on a large
// picture eats much of what the bands gain. So each band index keeps its block, which grows to
// the largest band written so far (about the file's size in all, a small part of the pixels').
class MemoryDestination {
 public:
  explicit MemoryDestination(std::vector<std::uint8_t>& memory) : memory_(memory) {
    manager.init_destination = &Init;
    manager.empty_output_buffer = &Grow;
    manager.term_destination = &Term;
  }
  MemoryDestination(const MemoryDestination&) = delete;
  MemoryDestination& operator=(const MemoryDestination&) = delete;

  jpeg_destination_mgr manager{};  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::span<std::uint8_t> Bytes() const { return {memory_.data(), size_}; }

 private:
  static MemoryDestination& Of(j_compress_ptr info) {
    return *reinterpret_cast<MemoryDestination*>(info->dest);
  }
  // Gives the block at least the size, keeping the bytes so far. A failure leaves libjpeg by its
  // error exit, as no exception may pass through it; and only once the handler is left, since
  // jumping out of one would skip the end of its exception's life.
  static void Reserve(j_compress_ptr info, std::size_t size) {
    MemoryDestination& self = Of(info);
    bool grown = true;
    try {
      const std::size_t limit = bandMemoryLimit.load();
      if (limit != 0 && size > limit) throw std::bad_alloc();
      if (self.memory_.size() < size) self.memory_.resize(size);
    } catch (const std::exception&) {  // bad_alloc, or length_error past what a vector holds
      grown = false;
    }
    if (!grown) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    self.manager.next_output_byte = self.memory_.data() + self.size_;
    self.manager.free_in_buffer = self.memory_.size() - self.size_;
  }
  static void Init(j_compress_ptr info) { Reserve(info, 64 * 1024); }
  static boolean Grow(j_compress_ptr info) {  // the block is full
    MemoryDestination& self = Of(info);
    self.size_ = self.memory_.size();
    Reserve(info, 2 * self.size_);
    return TRUE;
  }
  static void Term(j_compress_ptr info) {
    MemoryDestination& self = Of(info);
    self.size_ = self.memory_.size() - self.manager.free_in_buffer;
  }

  std::vector<std::uint8_t>& memory_;
  std::size_t size_ = 0;
};

// The blocks of the bands, one per band index; one writer at a time uses them.
struct BandMemory {
  std::mutex mutex;
  std::vector<std::vector<std::uint8_t>> blocks;
};

BandMemory& KeptBandMemory() {
  static BandMemory memory;
  return memory;
}

struct Band {
  int firstRow = 0;
  int rows = 0;
  std::vector<std::uint8_t>* memory = nullptr;
  std::span<std::uint8_t> file;  // the band as a JPEG file of its own
  JpegHeaderLayout layout;
  std::size_t dataEnd = 0;  // where its end-of-image marker starts
};

[[noreturn]] void RaiseInternal(const char* what) {
  throw vcl::Exception(kSaveError + "Unexpected band layout (" + what + ")");
}

void EncodeBand(vcl::TBitmap& bitmap, int quality, Band& band, StreamingHalfSize* reducedCopy,
                std::string_view exifBlock) {
  // The band's part of the reduced copy, made beside the encode as the whole is without bands.
  vcl::TBitmap part;
  std::unique_ptr<StreamingHalfSize> partCopy;
  if (reducedCopy)
    partCopy = std::make_unique<StreamingHalfSize>(part, bitmap.Width(), band.rows, reducedCopy->Halvings());

  MemoryDestination destination(*band.memory);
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
    if (!exifBlock.empty())
      jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exifBlock.data()),
                        static_cast<unsigned>(exifBlock.size()));
    while (info.next_scanline < info.image_height) {
      JSAMPROW row = bitmap.ScanLine(band.firstRow + static_cast<int>(info.next_scanline));
      jpeg_write_scanlines(&info, &row, 1);
      if (partCopy) partCopy->AddRow(row);
    }
    jpeg_finish_compress(&info);
  }
  band.file = destination.Bytes();

  if (reducedCopy) {
    vcl::TBitmap& whole = reducedCopy->Destination();
    const int firstRow = band.firstRow >> reducedCopy->Halvings();
    for (int y = 0; y < part.Height(); ++y)
      std::copy_n(part.ScanLine(y), part.RowBytes(), whole.ScanLine(firstRow + y));
  }

  const std::optional<JpegHeaderLayout> layout = FindHeaderLayout(band.file);
  if (!layout) RaiseInternal("header");
  band.layout = *layout;
  const int mcuRows = (band.rows + kMcuSize - 1) / kMcuSize;
  const ScanMarkers markers =
      FindScanMarkers(band.file, layout->scanData, static_cast<std::size_t>(mcuRows - 1));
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

void SetBandMemoryLimit(std::size_t bytes) {
  bandMemoryLimit = bytes;
}

bool WriteJpegInBands(vcl::TBitmap& bitmap, std::FILE* file, int quality, StreamingHalfSize* reducedCopy,
                      WorkerPool& pool, std::string_view exifBlock) {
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
  BandMemory& memory = KeptBandMemory();
  const std::lock_guard<std::mutex> oneWriter(memory.mutex);
  if (memory.blocks.size() < bands.size()) memory.blocks.resize(bands.size());
  for (std::size_t i = 0; i < bands.size(); ++i) bands[i].memory = &memory.blocks[i];
  pool.Run(static_cast<int>(bands.size()), [&](int i) {
    // Only the first band's header goes into the file.
    EncodeBand(bitmap, quality, bands[static_cast<std::size_t>(i)], reducedCopy,
               i == 0 ? exifBlock : std::string_view());
  });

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
