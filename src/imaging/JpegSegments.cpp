#include "imaging/JpegSegments.h"

#include <cstring>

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
  bytes[layout.frame + kFrameHeightOffset] = static_cast<std::uint8_t>(height >> 8);
  bytes[layout.frame + kFrameHeightOffset + 1] = static_cast<std::uint8_t>(height & 0xFF);
}

ScanMarkers FindScanMarkers(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t mostRestarts) {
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
      if (markers.restarts.size() == mostRestarts) {
        markers.tooMany = true;
        markers.end = at;
        return markers;
      }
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

std::size_t CountScans(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t mostScans) {
  const std::uint8_t* const data = bytes.data();
  std::size_t scans = 1;
  std::size_t at = from;
  while (at < bytes.size() && scans <= mostScans) {
    const void* found = std::memchr(data + at, 0xFF, bytes.size() - at);
    if (!found) break;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
    if (at + 1 >= bytes.size()) break;
    const std::uint8_t next = data[at + 1];
    if (next == 0xFF) {  // fill before a marker
      ++at;
    } else if (next == 0x00 || next == 0x01 || next == kSoi || (next >= kRst0 && next <= kRst0 + 7)) {
      at += 2;  // a stuffed FF of the data, or a marker without a segment
    } else if (next == kEoi) {
      break;
    } else {  // a marker segment between scans (tables, restart interval, comments) or a scan's header
      if (at + 4 > bytes.size()) break;
      if (next == kSos) ++scans;
      at += 2 + (std::size_t{data[at + 2]} << 8 | data[at + 3]);
    }
  }
  return scans;
}
