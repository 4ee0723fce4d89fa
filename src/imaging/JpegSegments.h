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

// Sets the picture height in the frame header at layout.frame.
void SetFrameHeight(std::span<std::uint8_t> bytes, const JpegHeaderLayout& layout, unsigned height);

// The markers that end and divide coded data starting at `from`: the offset of each restart
// marker (RSTn, its FF), in order, up to the first other marker, whose offset is `end`
// (bytes.size() when the data runs to the last byte).
struct ScanMarkers {
  std::vector<std::size_t> restarts;
  std::size_t end = 0;
};
ScanMarkers FindScanMarkers(std::span<const std::uint8_t> bytes, std::size_t from);

constexpr std::uint8_t kRst0 = 0xD0;  // RST0 to RST7: D0 to D7
constexpr std::uint8_t kEoi = 0xD9;
