#include "imaging/JpegReadLimits.h"

#include <algorithm>
#include <cstdio>

// clang-format off
#include <jerror.h>
// clang-format on

#include "vcl/Bitmap.h"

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
  bool readAny;
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
  FileSource& source = *reinterpret_cast<FileSource*>(info->src);
  std::size_t got = std::fread(source.buffer, 1, kPieceBytes, source.stream);
  if (got == 0) {
    if (!source.readAny) ERREXIT(info, JERR_INPUT_EMPTY);
    // Cut short: libjpeg warns and decodes what it has, as its own sources do.
    WARNMS(info, JWRN_JPEG_EOF);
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
  jpeg_source_mgr& manager = *info->src;
  auto left = static_cast<std::size_t>(count);
  while (left > manager.bytes_in_buffer) {
    left -= manager.bytes_in_buffer;
    FillInputBuffer(info);  // ends the data with an EOI when the file does
  }
  manager.next_input_byte += left;
  manager.bytes_in_buffer -= left;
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

void AttachJpegFile(j_decompress_ptr info, std::FILE* stream) {
  const auto common = reinterpret_cast<j_common_ptr>(info);
  auto* source =
      static_cast<FileSource*>((*info->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(FileSource)));
  source->buffer = static_cast<JOCTET*>((*info->mem->alloc_large)(common, JPOOL_PERMANENT, kPieceBytes));
  source->stream = stream;
  source->readAny = false;
  source->manager.init_source = &InitSource;
  source->manager.fill_input_buffer = &FillInputBuffer;
  source->manager.skip_input_data = &SkipInputData;
  source->manager.resync_to_restart = &jpeg_resync_to_restart;
  source->manager.term_source = &TermSource;
  source->manager.bytes_in_buffer = 0;
  source->manager.next_input_byte = nullptr;
  info->src = &source->manager;
}
