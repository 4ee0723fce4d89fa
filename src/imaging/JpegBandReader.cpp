#include "imaging/JpegBandReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "imaging/JpegBandWriter.h"
#include "imaging/JpegObjects.h"
#include "imaging/JpegReadLimits.h"
#include "imaging/JpegSegments.h"

// Coded data that starts at a restart marker needs nothing of the data before it, so each band
// of intervals between markers is decoded as a file of its own: the file's header with the
// band's height, the band's intervals with their markers numbered from RST0, an end-of-image
// marker, handed to libjpeg piece by piece. A decoded row needs more than its own row of MCUs, though: smooth
// chroma upsampling takes half the chroma row above or below it, at a band's edge from its neighbour. So each
// band's file starts one interval early and ends one row of MCUs late, and the rows decoded for
// those are dropped: every row kept is made exactly as in one decompressor of the whole file.

namespace {

using imaging::Decompressor;
using imaging::JpegErrors;
using imaging::kLoadError;

// Bands of fewer intervals would spend too much on the interval decoded before each.
constexpr int kLeastIntervalsPerBand = 4;

struct Geometry {
  int mcuHeight = 0;  // pixels
  int mcuRows = 0;    // in the picture
  int mcuRowsPerInterval = 0;
  int intervals = 0;
  int outputRowsPerMcuRow = 0;
};

std::optional<Geometry> GeometryOf(const jpeg_decompress_struct& header) {
  if (header.progressive_mode || header.arith_code || header.num_components != 3 ||
      header.comps_in_scan != 3 || header.restart_interval == 0 || header.out_color_space != JCS_EXT_BGR ||
      header.scale_num != 1)
    return std::nullopt;
  int maxH = 1, maxV = 1;
  for (int c = 0; c < header.num_components; ++c) {
    maxH = std::max(maxH, header.comp_info[c].h_samp_factor);
    maxV = std::max(maxV, header.comp_info[c].v_samp_factor);
  }
  const unsigned scale = header.scale_denom;
  Geometry g;
  g.mcuHeight = DCTSIZE * maxV;
  if (scale != 1 && scale != 2 && scale != 4 && scale != 8) return std::nullopt;
  const long long mcusPerRow = (header.image_width + DCTSIZE * maxH - 1) / (DCTSIZE * maxH);
  if (header.restart_interval % mcusPerRow != 0) return std::nullopt;
  g.mcuRows = static_cast<int>((header.image_height + g.mcuHeight - 1) / g.mcuHeight);
  g.mcuRowsPerInterval = static_cast<int>(header.restart_interval / mcusPerRow);
  g.intervals = (g.mcuRows + g.mcuRowsPerInterval - 1) / g.mcuRowsPerInterval;
  g.outputRowsPerMcuRow = g.mcuHeight / static_cast<int>(scale);
  return g;
}

struct Band {
  int firstInterval = 0;
  int endInterval = 0;
};

// Hands libjpeg a band's file in pieces, most of them straight from the file's bytes: copying
// them would cost more than the decode gains (fresh memory costs a page fault every 4 KB).
class PieceSource {
 public:
  explicit PieceSource(std::vector<std::span<const std::uint8_t>> pieces) : pieces_(std::move(pieces)) {
    manager.init_source = [](j_decompress_ptr) {};
    manager.fill_input_buffer = &Fill;
    manager.skip_input_data = &Skip;
    manager.resync_to_restart = &jpeg_resync_to_restart;
    manager.term_source = [](j_decompress_ptr) {};
  }
  PieceSource(const PieceSource&) = delete;
  PieceSource& operator=(const PieceSource&) = delete;
  jpeg_source_mgr manager{};  // first, so that libjpeg's pointer to it is a pointer to the whole

 private:
  static PieceSource& Of(j_decompress_ptr info) { return *reinterpret_cast<PieceSource*>(info->src); }
  static boolean Fill(j_decompress_ptr info) {
    PieceSource& self = Of(info);
    if (self.next_ < self.pieces_.size()) {
      const std::span<const std::uint8_t> piece = self.pieces_[self.next_++];
      self.manager.next_input_byte = piece.data();
      self.manager.bytes_in_buffer = piece.size();
    } else {  // past the end: an end-of-image marker, as libjpeg's own sources give
      static const std::uint8_t end[] = {0xFF, kEoi};
      self.manager.next_input_byte = end;
      self.manager.bytes_in_buffer = sizeof end;
    }
    return TRUE;
  }
  static void Skip(j_decompress_ptr info, long count) {
    PieceSource& self = Of(info);
    while (count > static_cast<long>(self.manager.bytes_in_buffer)) {
      count -= static_cast<long>(self.manager.bytes_in_buffer);
      Fill(info);
    }
    if (count > 0) {
      self.manager.next_input_byte += count;
      self.manager.bytes_in_buffer -= static_cast<std::size_t>(count);
    }
  }

  std::vector<std::span<const std::uint8_t>> pieces_;
  std::size_t next_ = 0;
};

// The markers a band's file puts after its intervals: RST0 to RST7, and EOI.
constexpr std::uint8_t kMarkers[9][2] = {{0xFF, kRst0},     {0xFF, kRst0 + 1}, {0xFF, kRst0 + 2},
                                         {0xFF, kRst0 + 3}, {0xFF, kRst0 + 4}, {0xFF, kRst0 + 5},
                                         {0xFF, kRst0 + 6}, {0xFF, kRst0 + 7}, {0xFF, kEoi}};

// The file's pieces that every band's file is made of.
struct Source {
  std::span<const std::uint8_t> bytes;
  JpegHeaderLayout layout;
  std::vector<std::size_t> intervalStart, intervalEnd;  // of each interval's coded data
};

// Decodes a band's file, the first `skipped` rows being context, into rows firstRow to endRow.
void DecodeRows(PieceSource& file, const jpeg_decompress_struct& header, vcl::TBitmap& bitmap,
                JDIMENSION width, JDIMENSION skipped, JDIMENSION firstRow, JDIMENSION endRow) {
  JpegErrors errors;
  Decompressor decompressor(errors);
  // Each band its own monitor (libjpeg writes its counters), watching the decode's cancel flag.
  JpegDecodeMonitor monitor(JpegTooManyScansMessage({}), JpegDecodeMonitor::CancelFlagOf(header));
  if (setjmp(errors.leave)) throw vcl::Exception(errors.Failure(kLoadError));
  jpeg_decompress_struct& info = decompressor.info;
  jpeg_create_decompress(&info);
  monitor.Attach(&info);
  info.src = &file.manager;
  jpeg_read_header(&info, TRUE);
  info.out_color_space = header.out_color_space;
  info.scale_num = header.scale_num;
  info.scale_denom = header.scale_denom;
  info.dct_method = header.dct_method;
  info.do_fancy_upsampling = header.do_fancy_upsampling;
  info.do_block_smoothing = header.do_block_smoothing;
  jpeg_start_decompress(&info);
  if (info.output_components != 3 || info.output_width < width)
    throw vcl::Exception(kLoadError + "Unexpected pixel layout");

  JSAMPROW buffer = *(*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 3, 1);
  while (skipped + info.output_scanline < firstRow) jpeg_read_scanlines(&info, &buffer, 1);
  const bool direct = info.output_width == width;
  while (skipped + info.output_scanline < endRow) {
    std::uint8_t* row = bitmap.ScanLine(static_cast<int>(skipped + info.output_scanline));
    if (direct) {
      jpeg_read_scanlines(&info, &row, 1);
    } else {
      jpeg_read_scanlines(&info, &buffer, 1);
      std::memcpy(row, buffer, std::size_t{width} * 3);
    }
  }
  jpeg_abort_decompress(&info);  // the rows of the context below are not needed
}

void DecodeBand(const Source& source, const Geometry& g, const jpeg_decompress_struct& header, Band band,
                vcl::TBitmap& bitmap, JDIMENSION width, JDIMENSION height) {
  const int firstMcuRow = band.firstInterval * g.mcuRowsPerInterval;
  const int endMcuRow = std::min(g.mcuRows, band.endInterval * g.mcuRowsPerInterval);
  const JDIMENSION firstRow = static_cast<JDIMENSION>(firstMcuRow * g.outputRowsPerMcuRow);
  const JDIMENSION endRow = std::min(height, static_cast<JDIMENSION>(endMcuRow * g.outputRowsPerMcuRow));
  if (firstRow >= endRow) return;

  // The band with its context: one interval above, one row of MCUs below.
  const int fromInterval = std::max(0, band.firstInterval - 1);
  const int toMcuRow = std::min(g.mcuRows, endMcuRow + 1);
  const int toInterval = (toMcuRow + g.mcuRowsPerInterval - 1) / g.mcuRowsPerInterval;
  const JDIMENSION fromPixelRow = static_cast<JDIMENSION>(fromInterval * g.mcuRowsPerInterval * g.mcuHeight);
  const JDIMENSION toPixelRow =
      std::min(header.image_height, static_cast<JDIMENSION>(toMcuRow * g.mcuHeight));

  // The file's own header, but for the two bytes of the height in its frame header: nothing of
  // it is copied, whatever segments it holds.
  const unsigned bandHeight = toPixelRow - fromPixelRow;
  const std::uint8_t heightBytes[2] = {static_cast<std::uint8_t>(bandHeight >> 8),
                                       static_cast<std::uint8_t>(bandHeight & 0xFF)};
  const std::size_t heightAt = source.layout.frame + kFrameHeightOffset;
  std::vector<std::span<const std::uint8_t>> pieces{
      source.bytes.first(heightAt), heightBytes,
      source.bytes.subspan(heightAt + 2, source.layout.scanData - heightAt - 2)};
  for (int i = fromInterval; i < toInterval; ++i) {
    const auto index = static_cast<std::size_t>(i);
    pieces.push_back(source.bytes.subspan(source.intervalStart[index],
                                          source.intervalEnd[index] - source.intervalStart[index]));
    pieces.push_back(kMarkers[i + 1 < toInterval ? (i - fromInterval) & 7 : 8]);
  }
  PieceSource file(std::move(pieces));

  const JDIMENSION skipped =
      static_cast<JDIMENSION>(fromInterval * g.mcuRowsPerInterval * g.outputRowsPerMcuRow);
  DecodeRows(file, header, bitmap, width, skipped, firstRow, endRow);
}

}  // namespace

bool ReadJpegInBands(std::string_view bytes, const jpeg_decompress_struct& header, vcl::TBitmap& bitmap,
                     JDIMENSION width, JDIMENSION height, WorkerPool& pool) {
  if (pool.Threads() < 2 ||
      static_cast<long long>(header.image_width) * header.image_height < kSmallestBandedPicture)
    return false;
  const std::optional<Geometry> geometry = GeometryOf(header);
  if (!geometry) return false;
  const Geometry& g = *geometry;
  const int bandCount = std::min(pool.Threads(), g.intervals / kLeastIntervalsPerBand);
  if (bandCount < 2) return false;

  // The coded data must be whole: one restart marker between each two intervals, in sequence,
  // and the end of the picture right after the last. Anything else is read as one.
  Source source;
  source.bytes = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  const std::uint8_t* next = header.src ? header.src->next_input_byte : nullptr;
  if (next < source.bytes.data() || next > source.bytes.data() + source.bytes.size()) return false;
  const auto scanData = static_cast<std::size_t>(next - source.bytes.data());
  const std::optional<JpegHeaderLayout> layout = FindHeaderLayout(source.bytes.first(scanData));
  if (!layout || layout->scanData != scanData) return false;
  source.layout = *layout;
  // The search stops at a marker too many: a file of megabytes of markers costs no more.
  const ScanMarkers markers =
      FindScanMarkers(source.bytes, scanData, static_cast<std::size_t>(g.intervals - 1));
  if (markers.tooMany || markers.restarts.size() + 1 != static_cast<std::size_t>(g.intervals) ||
      markers.end + 2 > bytes.size() || source.bytes[markers.end + 1] != kEoi)
    return false;
  for (std::size_t i = 0; i < markers.restarts.size(); ++i)
    if (source.bytes[markers.restarts[i] + 1] != kRst0 + (i & 7)) return false;
  source.intervalStart.push_back(scanData);
  for (std::size_t restart : markers.restarts) {
    source.intervalEnd.push_back(restart);
    source.intervalStart.push_back(restart + 2);
  }
  source.intervalEnd.push_back(markers.end);

  const int perBand = (g.intervals + bandCount - 1) / bandCount;
  pool.Run((g.intervals + perBand - 1) / perBand, [&](int i) {
    const Band band{i * perBand, std::min(g.intervals, (i + 1) * perBand)};
    DecodeBand(source, g, header, band, bitmap, width, height);
  });
  return true;
}
