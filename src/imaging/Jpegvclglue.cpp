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
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "imaging/Antialias.h"
#include "imaging/JpegReadLimits.h"
#include "imaging/ShrinkToFit.h"
#include "imaging/StdioFile.h"
#include "vcl/Exception.h"

// Rows travel between the bitmap and libjpeg unchanged: the bitmap holds blue, green, red and
// libjpeg-turbo reads and writes that order itself (JCS_EXT_BGR).
//
// libjpeg reports a fatal error by calling the error manager's exit routine, which must not
// return. It must not throw either: libjpeg is C, and an exception may not pass through its
// frames. So the exit routine formats the message and longjmps back to the function that owns
// the libjpeg object, which then raises the error as usual. Between that setjmp and libjpeg
// there is no object with a destructor, and the objects that need clean-up (file, libjpeg
// object) live above the setjmp, so the jump skips nothing that needs to run.

namespace {

using vcl::TBitmap;
using vcl::TPixelFormat;

// One error manager for the writer and the reader: libjpeg's standard routines, with a fatal-error
// exit that formats the message and jumps back to the owner of the libjpeg object.
struct JpegErrors {
  JpegErrors() {
    jpeg_std_error(&manager);
    manager.error_exit = &ErrorExit;
  }
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf leave;
  char message[JMSG_LENGTH_MAX] = {};

 private:
  [[noreturn]] static void ErrorExit(j_common_ptr info) {
    JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors.message);
    std::longjmp(errors.leave, 1);
  }
};

// The libjpeg objects, destroyed whatever happens. They start zeroed, which libjpeg's destroy
// routines treat as "nothing allocated yet", so the object may be created after the setjmp.
class Compressor {
 public:
  explicit Compressor(JpegErrors& errors) { info.err = &errors.manager; }
  ~Compressor() { jpeg_destroy_compress(&info); }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
  jpeg_compress_struct info{};
};

class Decompressor {
 public:
  explicit Decompressor(JpegErrors& errors) { info.err = &errors.manager; }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  jpeg_decompress_struct info{};
};

const std::string kLoadError = "LoadFromJpgFile: Error: ";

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

void AttachStream(j_decompress_ptr info, const void* source) {
  AttachJpegFile(info, static_cast<std::FILE*>(const_cast<void*>(source)));
}

void AttachMemory(j_decompress_ptr info, const void* source) {
  const std::string_view& bytes = *static_cast<const std::string_view*>(source);
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
}

// The one reader behind every entry point. Without a fit the picture is read at full size. With
// one, libjpeg's DCT scaling does up to three of the halvings that fit the picture in the box
// (at 1/2, 1/4 or 1/8, far cheaper than decoding every pixel), and StreamingHalfSize does the
// rest row by row, so that only the reduced picture is ever held. The scaled decode rounds its
// size up where halving rounds down, so only the rows and columns that halving keeps are
// taken: the result has exactly the size of the halved full picture. The cost of a decode is
// known from the header; a picture that would take more than the budget at full size is
// refused before anything large is allocated.
void ReadJpeg(TBitmap& bitmap, void (*attach)(j_decompress_ptr, const void*), const void* source,
              std::uint64_t budget, const JpegFit* fit, const std::string& fileName) {
  JpegErrors errors;
  Decompressor decompressor(errors);
  std::optional<StreamingHalfSize> halver;  // above the setjmp, like every object to clean up
  if (setjmp(errors.leave)) throw vcl::Exception(kLoadError + errors.message);

  jpeg_decompress_struct& info = decompressor.info;
  jpeg_create_decompress(&info);
  (*attach)(&info, source);
  jpeg_read_header(&info, TRUE);
  // libjpeg turns greyscale into colour itself, but gives CMYK and YCCK files only as CMYK.
  const bool cmyk = info.out_color_space == JCS_CMYK;
  if (!cmyk) info.out_color_space = JCS_EXT_BGR;
  const std::uint64_t cost = JpegDecodeBytes(info);
  if (cost > budget) throw vcl::Exception(JpegTooLargeMessage(fileName, info, cost, budget));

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
  if (info.output_scanline < info.output_height)
    jpeg_abort_decompress(&info);  // the rows below are not needed
  else
    jpeg_finish_decompress(&info);
}

}  // namespace

bool SaveToJpgFile(TBitmap& bitmap, const std::string& fileName, int quality, FileCreation creation,
                   StreamingHalfSize* reducedCopy, std::string_view exifBlock) {
  imaging::CreateResult created;
  imaging::StdioFile file = imaging::CreateForWriting(fileName, creation == FileCreation::New, created);
  if (created == imaging::CreateResult::AlreadyExists) return false;
  if (!file) throw vcl::Exception("SaveToJpgFile: Can't create output file '" + fileName + "'");

  JpegErrors errors;
  Compressor compressor(errors);
  bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  if (setjmp(errors.leave)) throw vcl::Exception(std::string("SaveToJpgFile: Error: ") + errors.message);

  jpeg_compress_struct& info = compressor.info;
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file.get());
  info.image_width = static_cast<JDIMENSION>(bitmap.Width());
  info.image_height = static_cast<JDIMENSION>(bitmap.Height());
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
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
  // Some write errors (a full share, a lost network drive) are reported only when the file is
  // closed: such a file is as broken as one whose write failed.
  if (!imaging::CloseStream(file))
    throw vcl::Exception("SaveToJpgFile: Error: Can't complete output file '" + fileName + "'");
  return true;
}

void LoadFromJpgFile(TBitmap& bitmap, const std::string& fileName, const JpegFit* fit) {
  imaging::StdioFile file = imaging::OpenForReading(fileName);
  if (!file) throw vcl::Exception("LoadFromJpgFile: Cant open file '" + fileName + "'");
  ReadJpeg(bitmap, &AttachStream, file.get(), kJpegDecodeBudget, fit, fileName);
}

void LoadFromJpgStream(TBitmap& bitmap, std::FILE* stream, std::uint64_t decodeBudget, const JpegFit* fit) {
  ReadJpeg(bitmap, &AttachStream, stream, decodeBudget, fit, {});
}

void LoadFromJpgMemory(TBitmap& bitmap, std::string_view bytes, const JpegFit* fit) {
  ReadJpeg(bitmap, &AttachMemory, &bytes, kJpegDecodeBudget, fit, {});
}
