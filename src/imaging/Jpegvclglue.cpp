#include "imaging/Jpegvclglue.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>

// clang-format off
#include <jpeglib.h>
// clang-format on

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

struct JpegErrors {
  explicit JpegErrors(void (*errorExit)(j_common_ptr)) {
    jpeg_std_error(&manager);
    manager.error_exit = errorExit;
  }
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf leave;
  char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void LeaveLibjpeg(j_common_ptr info) {
  JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors.message);
  std::longjmp(errors.leave, 1);
}

void SaveErrorExit(j_common_ptr info) {
  LeaveLibjpeg(info);
}
void LoadErrorExit(j_common_ptr info) {
  LeaveLibjpeg(info);
}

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

std::string SizeText(JDIMENSION width, JDIMENSION height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Gives the bitmap the picture's size at 24 bits per pixel, or raises the reader's error and
// leaves the bitmap as it was when the picture is larger than allowed.
void PrepareBitmap(TBitmap& bitmap, JDIMENSION width, JDIMENSION height, std::size_t largestBitmapBytes) {
  const std::size_t rowBytes = vcl::DibRowBytes(static_cast<int>(width), 3);
  if (height != 0 && rowBytes > largestBitmapBytes / height)
    throw vcl::Exception(kLoadError + "Image of " + SizeText(width, height) + " is too large");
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

}  // namespace

bool SaveToJpgFile(TBitmap& bitmap, const std::string& fileName, int quality, FileCreation creation) {
  imaging::CreateResult created;
  imaging::StdioFile file = imaging::CreateForWriting(fileName, creation == FileCreation::New, created);
  if (created == imaging::CreateResult::AlreadyExists) return false;
  if (!file) throw vcl::Exception("SaveToJpgFile: Can't create output file '" + fileName + "'");

  JpegErrors errors(SaveErrorExit);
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
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = bitmap.ScanLine(static_cast<int>(info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

void LoadFromJpgFile(TBitmap& bitmap, const std::string& fileName) {
  imaging::StdioFile file = imaging::OpenForReading(fileName);
  if (!file) throw vcl::Exception("LoadFromJpgFile: Cant open file '" + fileName + "'");
  LoadFromJpgStream(bitmap, file.get(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
}

void LoadFromJpgStream(TBitmap& bitmap, std::FILE* stream, std::size_t largestBitmapBytes) {
  JpegErrors errors(LoadErrorExit);
  Decompressor decompressor(errors);
  if (setjmp(errors.leave)) throw vcl::Exception(kLoadError + errors.message);

  jpeg_decompress_struct& info = decompressor.info;
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, stream);
  jpeg_read_header(&info, TRUE);
  // libjpeg turns greyscale into colour itself, but gives CMYK and YCCK files only as CMYK.
  const bool cmyk = info.out_color_space == JCS_CMYK;
  if (!cmyk) info.out_color_space = JCS_EXT_BGR;
  PrepareBitmap(bitmap, info.image_width, info.image_height, largestBitmapBytes);

  jpeg_start_decompress(&info);
  if (info.output_components != (cmyk ? 4 : 3) || info.output_width != info.image_width ||
      info.output_height != info.image_height)
    throw vcl::Exception(kLoadError + "Unexpected pixel layout");
  JSAMPROW cmykRow = nullptr;
  if (cmyk)  // from libjpeg's pool: released with the object, even after a jump
    cmykRow = *(*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                         info.output_width * 4, 1);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    if (!cmyk) {
      JSAMPROW row = bitmap.ScanLine(y);
      jpeg_read_scanlines(&info, &row, 1);
    } else {
      jpeg_read_scanlines(&info, &cmykRow, 1);
      CmykToBgr(cmykRow, bitmap.ScanLine(y), info.output_width, info.saw_Adobe_marker);
    }
  }
  jpeg_finish_decompress(&info);
}
