#include "imaging/Jpegvclglue.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "background/DecodeBudget.h"
#include "base/Exception.h"
#include "imaging/Antialias.h"
#include "imaging/JpegBandReader.h"
#include "imaging/JpegBandWriter.h"
#include "imaging/JpegObjects.h"
#include "imaging/JpegReadLimits.h"
#include "imaging/JpegSegments.h"
#include "imaging/ShrinkToFit.h"
#include "imaging/StdioFile.h"

// Rows travel between the bitmap and libjpeg unchanged: the bitmap holds blue, green, red and
// libjpeg-turbo reads and writes that order itself (JCS_EXT_BGR).

namespace {

using vcl::TBitmap;
using vcl::TPixelFormat;

using imaging::Compressor;
using imaging::Decompressor;
using imaging::JpegErrors;
using imaging::kLoadError;
using imaging::kSaveError;

// An 11520 x 2160 capture at quality 100 takes some 20 MB.
constexpr std::uint64_t kLargestFileReadWhole = 64ull << 20;

// libjpeg's DCT scaling reduces to 1/2, 1/4 or 1/8.
constexpr int kDctHalvings = 3;

std::string SizeText(JDIMENSION width, JDIMENSION height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Gives the bitmap the size at 24 bits per pixel, or raises the reader's error and leaves the
// bitmap as it was when the memory is not there.
void PrepareBitmap(TBitmap& bitmap, JDIMENSION width, JDIMENSION height) {
  try {
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(static_cast<int>(width), static_cast<int>(height));
  } catch (const std::bad_alloc&) {
    throw vcl::Exception(kLoadError + "Not enough memory for an image of " + SizeText(width, height));
  } catch (const vcl::Exception&) {
    throw vcl::Exception(kLoadError + "Not enough memory for an image of " + SizeText(width, height));
  }
}

// Four-component files hold cyan, magenta, yellow and black ink. Files with an Adobe marker
// (Photoshop's and most others) store them inverted, 255 meaning no ink.
void CmykToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, JDIMENSION pixels, bool inverted) {
  const int flip = inverted ? 0 : 255;
  for (JDIMENSION x = 0; x < pixels; ++x, cmyk += 4, bgr += 3) {
    const int black = cmyk[3] ^ flip;
    bgr[0] = static_cast<std::uint8_t>((cmyk[2] ^ flip) * black / 255);
    bgr[1] = static_cast<std::uint8_t>((cmyk[1] ^ flip) * black / 255);
    bgr[2] = static_cast<std::uint8_t>((cmyk[0] ^ flip) * black / 255);
  }
}

// What one read is to do, whichever its source: the plan that both readers share.
struct ReadPlan {
  std::uint64_t budget;  // the most the picture may cost at full size
  const JpegFit* fit;
  const std::string& fileName;
  const std::atomic<bool>* cancel;
  DecodeBudget* shared;  // the program's, reserved from before anything large is allocated
};

// Where a read takes its bytes from.
class JpegSource {
 public:
  virtual void Attach(j_decompress_ptr info) const = 0;
  // The whole file, when it is in memory: its scans can be counted and its bands decoded.
  virtual std::optional<std::string_view> Whole() const = 0;

 protected:
  ~JpegSource() = default;
};

class MemorySource final : public JpegSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  void Attach(j_decompress_ptr info) const override {
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes_.data()),
                 static_cast<unsigned long>(bytes_.size()));
  }
  std::optional<std::string_view> Whole() const override { return bytes_; }

 private:
  std::string_view bytes_;
};

// A stream read as the decode goes, never past the limit of the file's size measured first.
class StreamSource final : public JpegSource {
 public:
  StreamSource(std::FILE* stream, std::uint64_t limit) : stream_(stream), limit_(limit) {}
  void Attach(j_decompress_ptr info) const override { AttachJpegFile(info, stream_, limit_); }
  std::optional<std::string_view> Whole() const override { return std::nullopt; }

 private:
  std::FILE* stream_;
  std::uint64_t limit_;
};

// the markers when the file is in memory, else as libjpeg reaches them. Given the program's
// budget, the cost is reserved there first, waiting while other decodes hold too much of it.
void ReadJpeg(TBitmap& bitmap, const JpegSource& source, const ReadPlan& plan) {
  const std::string& fileName = plan.fileName;
  const JpegFit* const fit = plan.fit;
  const std::uint64_t budget = plan.budget;
  JpegErrors errors;
  Decompressor decompressor(errors);
  JpegDecodeMonitor monitor(JpegTooManyScansMessage(fileName), plan.cancel);
  DecodeBudget::Reservation reserved;  // above the setjmp, like every object to clean up
  std::optional<StreamingHalfSize> halver;
  if (setjmp(errors.leave)) throw vcl::Exception(errors.Failure(kLoadError));

  jpeg_decompress_struct& info = decompressor.info;
  jpeg_create_decompress(&info);
  monitor.Attach(&info);
  source.Attach(&info);
  const std::optional<std::string_view> whole = source.Whole();
  jpeg_read_header(&info, TRUE);
  // libjpeg turns greyscale into colour itself, but gives CMYK and YCCK files only as CMYK.
  const bool cmyk = info.out_color_space == JCS_CMYK;
  if (!cmyk) info.out_color_space = JCS_EXT_BGR;
  const std::uint64_t cost = JpegDecodeBytes(info);
  if (cost > budget) throw vcl::Exception(JpegTooLargeMessage(fileName, info, cost, budget));
  if (plan.shared && !plan.shared->Reserve(cost, plan.cancel, reserved))
    throw vcl::Exception(kLoadError + "Cancelled");
  // Only a file of more than one scan is decoded scan by scan (libjpeg reads the scans after a
  // single one only at the end, which this reader never asks for).
  if (whole && jpeg_has_multiple_scans(&info)) {
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(whole->data()), whole->size());
    const auto scanData = static_cast<std::size_t>(info.src->next_input_byte - data.data());
    if (CountScans(data, scanData, kMostJpegScans) > kMostJpegScans)
      throw vcl::Exception(JpegTooManyScansMessage(fileName));
  }

  const int halvings = fit ? HalvingsToFit(static_cast<int>(info.image_width),
                                           static_cast<int>(info.image_height), fit->maxWidth, fit->maxHeight)
                           : 0;
  const int byDct = std::min(halvings, kDctHalvings);
  const int halvingsLeft = halvings - byDct;
  info.scale_num = 1;
  info.scale_denom = 1u << byDct;
  // What halving gives at the end, and the part of the scaled decode that halves to it.
  const JDIMENSION shownWidth = info.image_width >> halvings, shownHeight = info.image_height >> halvings;
  if (shownWidth == 0 || shownHeight == 0) {  // nothing to decode
    PrepareBitmap(bitmap, shownWidth, shownHeight);
    return;
  }
  const JDIMENSION width = shownWidth << halvingsLeft, height = shownHeight << halvingsLeft;
  // A file may lie about the scans to come: libjpeg refuses buffers beyond what is left.
  info.mem->max_memory_to_use = static_cast<long>(std::min<std::uint64_t>(budget, LONG_MAX));

  // A file of ours, whose restart markers fall on whole rows, is decoded in bands on every
  // core (the bitmap has the size of the DCT-scaled decode); halvings beyond the DCT's then
  // follow on the whole.
  if (whole) {
    PrepareBitmap(bitmap, width, height);
    if (ReadJpegInBands(*whole, info, bitmap, width, height, CodingWorkers())) {
      for (int i = 0; i < halvingsLeft; ++i) HalfSize(bitmap, bitmap);
      return;
    }
  }

  const bool halving = halvingsLeft > 0;
  if (halving)
    halver.emplace(bitmap, static_cast<int>(width), static_cast<int>(height), halvingsLeft);
  else
    PrepareBitmap(bitmap, width, height);

  jpeg_start_decompress(&info);
  const int components = cmyk ? 4 : 3;
  if (info.output_components != components || info.output_width < width || info.output_height < height)
    throw vcl::Exception(kLoadError + "Unexpected pixel layout");
  // Rows that the bitmap cannot take whole pass through rows from libjpeg's pool (released
  // with the object, even after a jump); the halver keeps the previous row while it takes the
  // next, so those come in pairs.
  const bool direct = !cmyk && !halving && info.output_width == width;
  const auto common = reinterpret_cast<j_common_ptr>(&info);
  JSAMPARRAY decoded = nullptr, converted = nullptr;
  if (!direct) decoded = (*info.mem->alloc_sarray)(common, JPOOL_IMAGE, info.output_width * components, 2);
  if (cmyk && halving) converted = (*info.mem->alloc_sarray)(common, JPOOL_IMAGE, width * 3, 2);
  while (info.output_scanline < height) {
    const int y = static_cast<int>(info.output_scanline);
    if (direct) {
      JSAMPROW row = bitmap.ScanLine(y);
      jpeg_read_scanlines(&info, &row, 1);
      continue;
    }
    JSAMPROW row = decoded[y % 2];
    jpeg_read_scanlines(&info, &row, 1);
    std::uint8_t* bgr = halving ? (cmyk ? converted[y % 2] : row) : bitmap.ScanLine(y);
    if (cmyk)
      CmykToBgr(row, bgr, width, info.saw_Adobe_marker);
    else if (!halving)
      std::memcpy(bgr, row, std::size_t{width} * 3);
    if (halving) halver->AddRow(bgr);
  }
  // The rows below, and whatever follows the last row in the file, are not needed.
  jpeg_abort_decompress(&info);
}

void WriteJpegOnOneThread(TBitmap& bitmap, std::FILE* file, int quality, StreamingHalfSize* reducedCopy,
                          std::string_view exifBlock) {
  JpegErrors errors;
  Compressor compressor(errors);
  if (setjmp(errors.leave)) throw vcl::Exception(kSaveError + errors.message);

  jpeg_compress_struct& info = compressor.info;
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(bitmap.Width());
  info.image_height = static_cast<JDIMENSION>(bitmap.Height());
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.restart_in_rows = 1;  // as in bands, so that a reader can decode the file in bands too
  jpeg_start_compress(&info, TRUE);
  if (!exifBlock.empty())
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exifBlock.data()),
                      static_cast<unsigned>(exifBlock.size()));
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = bitmap.ScanLine(static_cast<int>(info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
    if (reducedCopy) reducedCopy->AddRow(row);
  }
  jpeg_finish_compress(&info);
}

}  // namespace

bool SaveToJpgFile(TBitmap& bitmap, const std::string& fileName, int quality, FileCreation creation,
                   StreamingHalfSize* reducedCopy, std::string_view exifBlock) {
  imaging::CreateResult created;
  imaging::StdioFile file = imaging::CreateForWriting(fileName, creation == FileCreation::New, created);
  if (created == imaging::CreateResult::AlreadyExists) return false;
  if (!file) throw vcl::Exception("SaveToJpgFile: " + imaging::CreateFailureText(fileName, created));

  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  if (!WriteJpegInBands(bitmap, file.get(), quality, reducedCopy, CodingWorkers(), exifBlock))
    WriteJpegOnOneThread(bitmap, file.get(), quality, reducedCopy, exifBlock);
  // Some write errors (a full share, a lost network drive) are reported only when the file is
  // closed: such a file is as broken as one whose write failed.
  if (!imaging::CloseStream(file))
    throw vcl::Exception(kSaveError + "Can't complete output file '" + fileName + "'");
  return true;
}

namespace {

// A file's or a stream's reader: header first, then no more of the file than the header makes
// plausible, and never more than `size` bytes (its size measured first). Such bytes are decoded
// from memory: some 10% faster (libjpeg's fast path wants a few kilobytes ahead), and in bands
// they must be. What that cannot take (a header that libjpeg alone may make sense of, or a
// picture whose data may need more than 64 MB) is read in pieces as the decode goes.
void ReadJpegFrom(TBitmap& bitmap, std::FILE* stream, std::optional<std::uint64_t> size,
                  const ReadPlan& plan) {
  const std::string& fileName = plan.fileName;
  const long start = std::ftell(stream);
  if (const std::optional<std::vector<char>> bytes =
          ReadJpegFileBytes(stream, size, kLargestFileReadWhole, plan.budget)) {
    ReadJpeg(bitmap, MemorySource(std::string_view(bytes->data(), bytes->size())), plan);
    return;
  }
  if (start < 0 || std::fseek(stream, start, SEEK_SET) != 0)
    throw vcl::Exception(kLoadError + "Can't read " +
                         (fileName.empty() ? "the stream" : "'" + fileName + "'") + " again");
  ReadJpeg(bitmap, StreamSource(stream, size.value_or(UINT64_MAX)), plan);
}

}  // namespace

void LoadFromJpgFile(TBitmap& bitmap, const std::string& fileName, const JpegReadOptions& options) {
  imaging::StdioFile file = imaging::OpenForReading(fileName);
  if (!file) throw vcl::Exception("LoadFromJpgFile: Cant open file '" + fileName + "'");
  const ReadPlan plan{kJpegDecodeBudget, options.fit, fileName, options.cancel, options.sharedBudget};
  ReadJpegFrom(bitmap, file.get(), imaging::StreamSize(file.get()), plan);
}

void LoadFromJpgFile(TBitmap& bitmap, const std::string& fileName, const JpegFit* fit,
                     const std::atomic<bool>* cancel) {
  LoadFromJpgFile(bitmap, fileName, JpegReadOptions{fit, cancel, nullptr});
}

void LoadFromJpgStream(TBitmap& bitmap, std::FILE* stream, std::uint64_t decodeBudget, const JpegFit* fit) {
  std::optional<std::uint64_t> size = imaging::StreamSize(stream);
  const long start = std::ftell(stream);
  if (size && start >= 0) size = *size - std::min<std::uint64_t>(*size, static_cast<std::uint64_t>(start));
  const std::string noName;
  ReadJpegFrom(bitmap, stream, size, ReadPlan{decodeBudget, fit, noName, nullptr, nullptr});
}

void LoadFromJpgMemory(TBitmap& bitmap, std::string_view bytes, const JpegFit* fit,
                       std::uint64_t decodeBudget) {
  const std::string noName;
  ReadJpeg(bitmap, MemorySource(bytes), ReadPlan{decodeBudget, fit, noName, nullptr, nullptr});
}
