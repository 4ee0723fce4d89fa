#include "pictures/HostileJpeg.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "pictures/PlainJpeg.h"
#include "pictures/TestPattern.h"

namespace testsupport {

std::string JpegDeclaringSize(int width, int height, bool progressive) {
  vcl::TBitmap picture = MakeTestPattern(16, 16);
  const std::vector<std::uint8_t> coded = PlainJpeg(picture, 75, [progressive](jpeg_compress_struct& info) {
    if (progressive) jpeg_simple_progression(&info);
  });
  std::string bytes(coded.begin(), coded.end());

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

std::string JpegWithRepeatedScans(int width, int height, int acScans) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  static const jpeg_scan_info kScans[] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
  info.scan_info = kScans;
  info.num_scans = 2;
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width), 128);
  JSAMPROW rows[] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);

  // The AC scan with its Huffman table: from the last DHT marker (before the last SOS) to EOI.
  // Neither marker can occur inside coded data, where every FF byte is followed by 00 or RSTn.
  const std::size_t table = bytes.rfind("\xFF\xC4");
  const std::size_t end = bytes.size() - 2;
  if (table == std::string::npos || bytes.compare(end, 2, "\xFF\xD9") != 0 ||
      bytes.find("\xFF\xDA", table) == std::string::npos)
    throw std::logic_error("JpegWithRepeatedScans: unexpected layout");
  const std::string scan = bytes.substr(table, end - table);
  std::string repeated = bytes.substr(0, end);
  for (int i = 1; i < acScans; ++i) repeated += scan;
  return repeated + "\xFF\xD9";
}

}  // namespace testsupport
