#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// A JPEG file of a small picture with an EXIF block written byte by byte here, not by Glimpso's
// writer, so that it can hold what Glimpso itself never writes: an ImageDescription of
// `descriptionBytes` copies of `filler` (at most kLongestHandMadeDescription, which fills the
// APP1 marker to its 64 KB), with the GPS position given (degrees, north and east positive) and
// the tags a reader of EXIF 2.32 requires beside them (exiftool -validate finds nothing to say).
std::string JpegWithHandMadeExif(std::size_t descriptionBytes, char filler, double latitude,
                                 double longitude);

inline constexpr std::size_t kLongestHandMadeDescription = 64846;

}  // namespace testsupport
