#pragma once

// Where a JPEG file was taken, from the GPS tags of its EXIF block. The files come from anywhere,
// so the reader looks only at the markers before the picture data, in a bounded number of bytes,
// and checks every offset and count against them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/ExifBlock.h"

// The first bytes of a file that the reader looks at: room for the JFIF marker and an EXIF block
// (a marker holds at most 64 KB) with some others before it.
inline constexpr std::size_t kExifSearchBytes = 128 * 1024;
// What a file reader reads first; the rest of the search bytes only when the markers go on.
inline constexpr std::size_t kExifFirstBytes = 16 * 1024;

// What the EXIF block of a snapshot tells about it, each text as written, empty when missing.
struct ExifSnapFacts {
  std::optional<GpsFix> gps;  // as ReadJpegGps gives it
  std::string taken;          // DateTimeOriginal, "2026:12:16 23:10:05" on the local clock
  std::string takenOffset;    // OffsetTimeOriginal, "+01:00": local time minus UTC
  std::string description;    // ImageDescription: the overlay text, cut to kLongestDescription bytes
  std::string model;          // Model: the aircraft, "B738 PH-BXA"
  GpsMotion motion;           // GPSImgDirection, GPSTrack, GPSSpeed: true degrees, knots
};

// The position in the GPS tags of the first EXIF block among the first bytes of a JPEG file.
// Nothing when there is no such block, or its latitude or longitude is missing, damaged or off
// the globe; the altitude is given when it can be read.
std::optional<GpsFix> ReadJpegGps(std::string_view head);

// The same for a file, of which at most kExifSearchBytes are read; nothing when it cannot be read.
std::optional<GpsFix> ReadJpegFileGps(const std::string& fileName);

// All of it from the first EXIF block among the first bytes of a JPEG file; all empty without one.
// cutShort, when given, tells whether the head ended before the markers did, so that more of the
// file might hold the block.
ExifSnapFacts ReadJpegExif(std::string_view head, bool* cutShort = nullptr);

// The same for a file, of which the first kExifFirstBytes are read, and up to kExifSearchBytes
// only when the block reaches beyond them; all empty when it cannot be read.
ExifSnapFacts ReadJpegFileExif(const std::string& fileName);
