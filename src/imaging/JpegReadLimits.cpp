#include "imaging/JpegReadLimits.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// clang-format off
#include <jerror.h>
// clang-format on

#include "base/Bitmap.h"
#include "imaging/JpegObjects.h"
#include "imaging/JpegSegments.h"

namespace {

constexpr std::uint64_t kCoefficientBlockBytes = sizeof(JBLOCK);  // 64 coefficients
// Generous room for the per-row buffers of the decode (upsampling, colour conversion, the
// context rows of a fancy upsampler), per column and component row of an MCU.
constexpr std::uint64_t kRowBufferBytesPerSample = 64;

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t step) {
  return step == 0 ? value : (value + step - 1) / step * step;
}

// "3.8 GB", "1 GB".
std::string GigabyteText(std::uint64_t bytes) {
  const double gigabytes = static_cast<double>(bytes) / (1u << 30);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", gigabytes);
  std::string number = text;
  if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0) number.resize(number.size() - 2);
  return number + " GB";
}

// The stream and its buffer, in libjpeg's permanent pool: released with the libjpeg object,
// also after a fatal error.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

struct FileSource {
  jpeg_source_mgr manager;  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::FILE* stream;
  JOCTET* buffer;
  std::uint64_t left;  // bytes that may still be read
  bool readAny;
  bool ended;  // at the end of the data: an end-of-image marker put in its place
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
  FileSource& source = *reinterpret_cast<FileSource*>(info->src);
  std::size_t got =
      std::fread(source.buffer, 1,
                 static_cast<std::size_t>(std::min<std::uint64_t>(kPieceBytes, source.left)), source.stream);
  source.left -= got;
  if (got == 0) {
    if (!source.readAny) ERREXIT(info, JERR_INPUT_EMPTY);
    // Cut short: libjpeg warns and decodes what it has, as its own sources do.
    WARNMS(info, JWRN_JPEG_EOF);
    source.ended = true;
    source.buffer[0] = 0xFF;
    source.buffer[1] = JPEG_EOI;
    got = 2;
  }
  source.readAny = true;
  source.manager.next_input_byte = source.buffer;
  source.manager.bytes_in_buffer = got;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  FileSource& source = *reinterpret_cast<FileSource*>(info->src);
  jpeg_source_mgr& manager = source.manager;
  auto left = static_cast<std::uint64_t>(count);
  if (left > manager.bytes_in_buffer) {
    // Past the buffer: seek, when the stream can, so that a segment of megabytes costs no reading.
    left -= manager.bytes_in_buffer;
    manager.bytes_in_buffer = 0;
    const std::uint64_t ahead = std::min(left, source.left);
    if (ahead > 0 && ahead <= LONG_MAX &&
        std::fseek(source.stream, static_cast<long>(ahead), SEEK_CUR) == 0) {
      source.left -= ahead;
      left -= ahead;
    }
    while (left > manager.bytes_in_buffer) {
      left -= manager.bytes_in_buffer;
      FillInputBuffer(info);
      if (source.ended) return;  // libjpeg reads the end-of-image put in its place
    }
  }
  manager.next_input_byte += left;
  manager.bytes_in_buffer -= static_cast<std::size_t>(left);
}

}  // namespace

std::uint64_t JpegDecodeBytes(const jpeg_decompress_struct& info) {
  std::uint64_t bytes =
      std::uint64_t{vcl::DibRowBytes(static_cast<int>(info.image_width), 3)} * info.image_height;
  // libjpeg keeps the whole picture's coefficients when the components come in more than one
  // scan (progressive files always).
  const bool multiScan = info.progressive_mode || info.comps_in_scan < info.num_components;
  std::uint64_t samplesPerColumn = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    if (multiScan)
      bytes += RoundUp(component.width_in_blocks, static_cast<std::uint64_t>(component.h_samp_factor)) *
               RoundUp(component.height_in_blocks, static_cast<std::uint64_t>(component.v_samp_factor)) *
               kCoefficientBlockBytes;
    samplesPerColumn += static_cast<std::uint64_t>(std::max(component.v_samp_factor, 1));
  }
  bytes += std::uint64_t{info.image_width} * samplesPerColumn * kRowBufferBytesPerSample;
  return bytes;
}

std::string JpegTooLargeMessage(const std::string& fileName, const jpeg_decompress_struct& info,
                                std::uint64_t bytes, std::uint64_t budget) {
  const std::string what = fileName.empty() ? std::string("The picture") : "'" + fileName + "'";
  return "LoadFromJpgFile: Error: " + what + " declares " + std::to_string(info.image_width) + " x " +
         std::to_string(info.image_height) + " pixels; reading it would take " + GigabyteText(bytes) +
         ", more than the " + GigabyteText(budget) + " allowed";
}

void AttachJpegFile(j_decompress_ptr info, std::FILE* stream, std::uint64_t limit) {
  const auto common = reinterpret_cast<j_common_ptr>(info);
  auto* source =
      static_cast<FileSource*>((*info->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(FileSource)));
  source->buffer = static_cast<JOCTET*>((*info->mem->alloc_large)(common, JPOOL_PERMANENT, kPieceBytes));
  source->stream = stream;
  source->left = limit;
  source->readAny = false;
  source->ended = false;
  source->manager.init_source = &InitSource;
  source->manager.fill_input_buffer = &FillInputBuffer;
  source->manager.skip_input_data = &SkipInputData;
  source->manager.resync_to_restart = &jpeg_resync_to_restart;
  source->manager.term_source = &TermSource;
  source->manager.bytes_in_buffer = 0;
  source->manager.next_input_byte = nullptr;
  info->src = &source->manager;
}

std::string JpegTooManyScansMessage(const std::string& fileName) {
  const std::string what = fileName.empty() ? std::string("The picture") : "'" + fileName + "'";
  return "LoadFromJpgFile: Error: " + what + " has more than " + std::to_string(kMostJpegScans) +
         " scans; decoding them would take too long";
}

void JpegDecodeMonitor::Monitor(j_common_ptr info) {
  static const std::string kCancelled = "LoadFromJpgFile: Error: Cancelled";
  const auto& monitor = *reinterpret_cast<const JpegDecodeMonitor*>(info->progress);
  if (monitor.cancel && monitor.cancel->load(std::memory_order_relaxed))
    imaging::JpegErrors::Leave(info, kCancelled);
  if (!info->is_decompressor) return;
  // libjpeg counts a scan when it reads its header, before any of its data is decoded.
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostJpegScans)
    imaging::JpegErrors::Leave(info, monitor.message);
}

const std::atomic<bool>* JpegDecodeMonitor::CancelFlagOf(const jpeg_decompress_struct& info) {
  if (!info.progress || info.progress->progress_monitor != &Monitor) return nullptr;
  return reinterpret_cast<const JpegDecodeMonitor*>(info.progress)->cancel;
}

namespace {

// The segments before the first scan that a decode reads, kept whole; libjpeg reads APP0 (JFIF)
// and APP14 (Adobe's colour transform) and skips the other APPn and comments.
bool DecodeReads(std::uint8_t marker) {
  const bool application = marker >= 0xE0 && marker <= 0xEF;
  return !(application && marker != 0xE0 && marker != 0xEE) && marker != 0xFE;
}

constexpr std::size_t kMostKeptHeaderBytes = std::size_t{1} << 20;
constexpr std::uint64_t kMostBytesPerBlock = 512;
constexpr std::uint64_t kRoomBetweenScans = std::uint64_t{64} << 10;

// Blocks of 8 x 8 samples in the picture whose frame header is `frame` (its fields after the
// length); nothing when the header is not whole.
std::optional<std::uint64_t> BlocksOf(const std::vector<char>& frame) {
  const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(frame[at]); };
  if (frame.size() < 6) return std::nullopt;
  const std::uint64_t height = std::uint64_t{byte(1)} << 8 | byte(2),
                      width = std::uint64_t{byte(3)} << 8 | byte(4);
  const std::size_t components = byte(5);
  if (frame.size() < 6 + 3 * components) return std::nullopt;
  std::uint64_t maxH = 1, maxV = 1;
  for (std::size_t c = 0; c < components; ++c) {
    maxH = std::max<std::uint64_t>(maxH, byte(7 + 3 * c) >> 4);
    maxV = std::max<std::uint64_t>(maxV, byte(7 + 3 * c) & 15);
  }
  std::uint64_t blocks = 0;
  for (std::size_t c = 0; c < components; ++c) {
    const std::uint64_t h = byte(7 + 3 * c) >> 4, v = byte(7 + 3 * c) & 15;
    const std::uint64_t columns = (width * h + maxH - 1) / maxH, rows = (height * v + maxV - 1) / maxV;
    // Whole MCUs: a component's blocks are padded to its sampling factors.
    blocks += ((columns + 7) / 8 + h) * ((rows + 7) / 8 + v);
  }
  return blocks;
}

// Whether libjpeg reads the header and finds the picture within the budget.
bool HeaderWithinBudget(const std::vector<char>& header, std::uint64_t budget) {
  imaging::JpegErrors errors;
  imaging::Decompressor decompressor(errors);
  errors.manager.emit_message = [](j_common_ptr, int) {};  // the reader's own read warns
  if (setjmp(errors.leave)) return false;
  jpeg_decompress_struct& info = decompressor.info;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(header.data()),
               static_cast<unsigned long>(header.size()));
  jpeg_read_header(&info, TRUE);
  return JpegDecodeBytes(info) <= budget;
}

bool ReadExactly(std::FILE* stream, char* into, std::size_t count) {
  return std::fread(into, 1, count, stream) == count;
}

}  // namespace

std::optional<std::vector<char>> ReadJpegFileBytes(std::FILE* stream, std::optional<std::uint64_t> size,
                                                   std::uint64_t mostBytes, std::uint64_t decodeBudget) {
  std::vector<char> kept(2);
  std::uint64_t consumed = 2;  // bytes of the file passed, read or not
  if (!ReadExactly(stream, kept.data(), 2) || kept[0] != '\xFF' || static_cast<std::uint8_t>(kept[1]) != kSoi)
    return std::nullopt;
  std::optional<std::uint64_t> blocks;
  for (;;) {
    int first = std::fgetc(stream), marker = std::fgetc(stream);
    consumed += 2;
    if (first != 0xFF) return std::nullopt;
    while (marker == 0xFF) {  // fill bytes before a marker
      marker = std::fgetc(stream);
      ++consumed;
    }
    char length[2];
    if (marker == EOF || !ReadExactly(stream, length, 2)) return std::nullopt;
    consumed += 2;
    const std::size_t payload =
        (std::size_t{static_cast<std::uint8_t>(length[0])} << 8 | static_cast<std::uint8_t>(length[1]));
    if (payload < 2 || marker == 0x01 || marker == kSoi || marker == kEoi ||
        (marker >= kRst0 && marker <= kRst0 + 7))
      return std::nullopt;  // markers without a segment, out of place: libjpeg's to judge
    if (size && consumed + payload - 2 > *size) return std::nullopt;  // cut short: libjpeg's to judge
    const auto code = static_cast<std::uint8_t>(marker);
    if (!DecodeReads(code)) {
      if (std::fseek(stream, static_cast<long>(payload - 2), SEEK_CUR) != 0) return std::nullopt;
      consumed += payload - 2;
      continue;
    }
    if (kept.size() + 2 + payload > kMostKeptHeaderBytes) return std::nullopt;
    const std::size_t at = kept.size();
    kept.resize(at + 2 + payload);
    kept[at] = '\xFF';
    kept[at + 1] = static_cast<char>(code);
    std::memcpy(kept.data() + at + 2, length, 2);
    if (!ReadExactly(stream, kept.data() + at + 4, payload - 2)) return std::nullopt;
    consumed += payload - 2;
    if (IsFrameMarker(code) && !blocks) {
      blocks = BlocksOf(std::vector<char>(kept.begin() + static_cast<std::ptrdiff_t>(at + 4), kept.end()));
      if (!blocks) return std::nullopt;
    }
    if (code == kSos) break;
  }
  if (!blocks) return std::nullopt;  // a scan before any frame
  // A header that libjpeg refuses, or that declares more than the budget, is all there is to
  // read: the reader then gives its message.
  if (!HeaderWithinBudget(kept, decodeBudget)) return kept;

  std::uint64_t rest = *blocks * kMostBytesPerBlock + kRoomBetweenScans;
  if (size) rest = std::min(rest, *size - std::min(consumed, *size));
  if (kept.size() + rest > mostBytes) return std::nullopt;
  std::vector<char> bytes(kept.size() + static_cast<std::size_t>(rest));
  std::memcpy(bytes.data(), kept.data(), kept.size());
  const std::size_t got = std::fread(bytes.data() + kept.size(), 1, static_cast<std::size_t>(rest), stream);
  bytes.resize(kept.size() + got);
  return bytes;
}
