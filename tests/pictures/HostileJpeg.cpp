#include "pictures/HostileJpeg.h"

#include <cstdint>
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

}  // namespace testsupport
