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

// The position in the GPS tags of the first EXIF block among the first bytes of a JPEG file.
// Nothing when there is no such block, or its latitude or longitude is missing, damaged or off
// the globe; the altitude is given when it can be read.
std::optional<GpsFix> ReadJpegGps(std::string_view head);

// The same for a file, of which at most kExifSearchBytes are read; nothing when it cannot be read.
std::optional<GpsFix> ReadJpegFileGps(const std::string& fileName);
