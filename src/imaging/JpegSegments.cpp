#include "imaging/JpegSegments.h"

#include <cstring>

namespace {

constexpr std::uint8_t kSoi = 0xD8, kSos = 0xDA;

bool IsFrameMarker(std::uint8_t marker) {
  // SOF0 to SOF15, without DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<JpegHeaderLayout> FindHeaderLayout(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != kSoi) return std::nullopt;
  JpegHeaderLayout layout;
  bool frameSeen = false;
  std::size_t at = 2;
  for (;;) {
    while (at < bytes.size() && bytes[at] == 0xFF && at + 1 < bytes.size() && bytes[at + 1] == 0xFF)
      ++at;  // fill bytes before a marker
    if (at + 4 > bytes.size() || bytes[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = bytes[at + 1];
    const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
    if (length < 2 || at + 2 + length > bytes.size()) return std::nullopt;
    if (IsFrameMarker(marker)) {
      if (frameSeen || length < 8) return std::nullopt;
      frameSeen = true;
      layout.frame = at;
    } else if (marker == kSos) {
      if (!frameSeen) return std::nullopt;
      layout.scanData = at + 2 + length;
      return layout;
    }
    at += 2 + length;
  }
}

void SetFrameHeight(std::span<std::uint8_t> bytes, const JpegHeaderLayout& layout, unsigned height) {
  // FF Cn, length (2), precision (1), height (2, most significant byte first), width (2), ...
  bytes[layout.frame + 5] = static_cast<std::uint8_t>(height >> 8);
  bytes[layout.frame + 6] = static_cast<std::uint8_t>(height & 0xFF);
}

ScanMarkers FindScanMarkers(std::span<const std::uint8_t> bytes, std::size_t from) {
  ScanMarkers markers;
  const std::uint8_t* const data = bytes.data();
  std::size_t at = from;
  while (at < bytes.size()) {
    const void* found = std::memchr(data + at, 0xFF, bytes.size() - at);
    if (!found) break;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
    if (at + 1 == bytes.size()) break;
    const std::uint8_t next = data[at + 1];
    if (next == 0x00) {  // a stuffed FF of the data
      at += 2;
    } else if (next == 0xFF) {  // fill before a marker
      ++at;
    } else if (next >= kRst0 && next <= kRst0 + 7) {
      markers.restarts.push_back(at);
      at += 2;
    } else {
      markers.end = at;
      return markers;
    }
  }
  markers.end = bytes.size();
  return markers;
}
