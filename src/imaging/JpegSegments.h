// JpegSegments: where the parts of a JPEG stream lie, found without decoding it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The frame header and the start of the first scan's coded data.
struct JpegHeaderLayout {
  std::size_t frame = 0;     // offset of the frame marker (FF Cn)
  std::size_t scanData = 0;  // offset of the first byte after the scan header
};

// Walks the marker segments from the start of image to the first scan; nothing when the bytes
// do not hold them whole, in order and with one frame header before the scan.
std::optional<JpegHeaderLayout> FindHeaderLayout(std::span<const std::uint8_t> bytes);

// Where the picture height lies in a frame header, from its marker: FF Cn, length (2),
// precision (1), then the height (2, most significant byte first) and the width (2).
constexpr std::size_t kFrameHeightOffset = 5;

// Sets the picture height in the frame header at layout.frame.
void SetFrameHeight(std::span<std::uint8_t> bytes, const JpegHeaderLayout& layout, unsigned height);

// The markers that end and divide coded data starting at `from`: the offset of each restart
// marker (RSTn, its FF), in order, up to the first other marker, whose offset is `end`
// (bytes.size() when the data runs to the last byte). The search stops at the restart marker
// after the first `mostRestarts`: `tooMany` then says so, and `end` is that marker's offset.
struct ScanMarkers {
  std::vector<std::size_t> restarts;
  std::size_t end = 0;
  bool tooMany = false;
};
ScanMarkers FindScanMarkers(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t mostRestarts);

// The number of scans in the stream whose first scan's coded data starts at `from` (one, plus
// a start-of-scan marker for each further scan), counted up to the end of the image or of the
// bytes, or up to mostScans + 1 when there are more.
std::size_t CountScans(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t mostScans);

constexpr std::uint8_t kRst0 = 0xD0;  // RST0 to RST7: D0 to D7
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kSoi = 0xD8, kSos = 0xDA;

// SOF0 to SOF15, without DHT (C4), JPG (C8) and DAC (CC).
constexpr bool IsFrameMarker(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
