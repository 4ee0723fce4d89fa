#include "pictures/HostileJpeg.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "pictures/TestPattern.h"

namespace testsupport {

std::string JpegDeclaringSize(int width, int height, bool progressive) {
  vcl::TBitmap picture = MakeTestPattern(16, 16);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.Width());
  info.image_height = static_cast<JDIMENSION>(picture.Height());
  info.input_components = 3;
  info.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = picture.ScanLine(static_cast<int>(info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);

  // The frame header: FF C0 (baseline) or FF C2 (progressive), length, precision, then height
  // and width, big-endian.
  const char marker = progressive ? '\xC2' : '\xC0';
  std::size_t frame = 2;
  while (frame + 9 < bytes.size() && !(bytes[frame] == '\xFF' && bytes[frame + 1] == marker)) ++frame;
  if (frame + 9 >= bytes.size()) throw std::logic_error("JpegDeclaringSize: no frame header");
  const auto put = [&](std::size_t at, int value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
  };
  put(frame + 5, height);
  put(frame + 7, width);
  return bytes;
}

}  // namespace testsupport
