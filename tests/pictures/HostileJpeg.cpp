#include "pictures/HostileJpeg.h"

#include <cstdint>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <vector>

#include "pictures/PlainJpeg.h"
#include "pictures/TestPattern.h"

namespace testsupport {
namespace {

// Where the marker FF `marker` starts, the first at or after `from`.
std::size_t FindMarker(const std::string& bytes, char marker, std::size_t from = 2) {
  for (std::size_t at = from; at + 1 < bytes.size(); ++at)
    if (bytes[at] == '\xFF' && bytes[at + 1] == marker) return at;
  throw std::logic_error("HostileJpeg: marker not found");
}

std::size_t SegmentEnd(const std::string& bytes, std::size_t marker) {
  return marker + 2 +
         (std::size_t{static_cast<std::uint8_t>(bytes[marker + 2])} << 8 |
          static_cast<std::uint8_t>(bytes[marker + 3]));
}

// A plain grey picture written row by row from one row, without the whole bitmap.
std::string GreyJpeg(int width, int height, const std::vector<jpeg_scan_info>& scans) {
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
  info.scan_info = scans.data();
  info.num_scans = static_cast<int>(scans.size());
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width), 128);
  JSAMPROW rows[1] = {row.data()};
  while (info.next_scanline < info.image_height) jpeg_write_scanlines(&info, rows, 1);
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

std::string OurKindOfFile(int width, int height) {
  vcl::TBitmap picture = MakeTestPattern(width, height);
  const std::vector<std::uint8_t> coded =
      PlainJpeg(picture, 90, [](jpeg_compress_struct& info) { info.restart_in_rows = 1; });
  return {coded.begin(), coded.end()};
}

}  // namespace

std::string JpegDeclaringSize(int width, int height, bool progressive) {
  vcl::TBitmap picture = MakeTestPattern(16, 16);
  const std::vector<std::uint8_t> coded = PlainJpeg(picture, 75, [progressive](jpeg_compress_struct& info) {
    if (progressive) jpeg_simple_progression(&info);
  });
  std::string bytes(coded.begin(), coded.end());

  // The frame header: FF C0 (baseline) or FF C2 (progressive), length, precision, then height
  // and width, big-endian.
  const std::size_t frame = FindMarker(bytes, progressive ? '\xC2' : '\xC0');
  const auto put = [&](std::size_t at, int value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
  };
  put(frame + 5, height);
  put(frame + 7, width);
  return bytes;
}

std::string JpegWithRepeatedScans(int width, int height, int acScans) {
  const std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
  const std::string file = GreyJpeg(width, height, scans);
  // The AC scan: its Huffman table, its header and its data, up to the end of the image.
  const std::size_t firstScan = FindMarker(file, '\xDA');
  const std::size_t acStart = FindMarker(file, '\xC4', SegmentEnd(file, firstScan));
  const std::size_t end = file.size() - 2;
  const std::string acScan = file.substr(acStart, end - acStart);
  std::string bytes = file.substr(0, acStart);
  bytes.reserve(bytes.size() + acScan.size() * static_cast<std::size_t>(acScans) + 2);
  for (int i = 0; i < acScans; ++i) bytes += acScan;
  return bytes + "\xFF\xD9";
}

std::string JpegWithAppSegments(int width, int height, int segments) {
  const std::string file = OurKindOfFile(width, height);
  std::string segment = "\xFF\xEF\xFF\xFF";  // APP15, the largest length
  segment.resize(0xFFFF + 2, 'A');
  std::string bytes = file.substr(0, 2);
  bytes.reserve(file.size() + segment.size() * static_cast<std::size_t>(segments));
  for (int i = 0; i < segments; ++i) bytes += segment;
  return bytes + file.substr(2);
}

std::string JpegHeaderThenRestartMarkers(int width, int height, std::size_t bytes) {
  const std::string file = OurKindOfFile(width, height);
  std::string result = file.substr(0, SegmentEnd(file, FindMarker(file, '\xDA')));
  const std::size_t header = result.size();
  result.resize(header + bytes / 2 * 2);
  for (std::size_t at = header, n = 0; at < result.size(); at += 2, ++n) {
    result[at] = '\xFF';
    result[at + 1] = static_cast<char>(0xD0 + n % 8);
  }
  return result;
}

std::string RandomBytes(std::size_t bytes) {
  std::mt19937_64 random(25);
  std::string result(bytes / 8 * 8, '\0');
  for (std::size_t at = 0; at < result.size(); at += 8) {
    const std::uint64_t value = random();
    for (int i = 0; i < 8; ++i)
      result[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  }
  return result;
}

}  // namespace testsupport
