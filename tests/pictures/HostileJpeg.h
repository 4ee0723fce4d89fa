#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// A JPEG file of a few hundred bytes whose frame header declares width x height pixels (up to
// 65535 each): the coded data is that of a 16 x 16 picture, so a reader that trusts the header
// allocates for the declared size and decodes what libjpeg makes of the missing data.
std::string JpegDeclaringSize(int width, int height, bool progressive);

// A progressive greyscale picture of width x height plain grey pixels: a scan of the DC
// coefficients, then the same scan of all AC coefficients `acScans` times over (a few hundred
// bytes each, every one of which makes a decoder visit every block of the picture).
std::string JpegWithRepeatedScans(int width, int height, int acScans);

// A picture of width x height pixels as SaveToJpgFile writes it (a restart marker after each
// row of MCUs), with `segments` APP15 segments of 64 KB each between the start of the image and
// the JFIF header.
std::string JpegWithAppSegments(int width, int height, int segments);

// The header of such a picture up to its first scan, followed by `bytes` bytes of restart
// markers (FF D0 to FF D7, in sequence) and no coded data at all.
std::string JpegHeaderThenRestartMarkers(int width, int height, std::size_t bytes);

// `bytes` pseudo-random bytes, the same every time: no JPEG at all.
std::string RandomBytes(std::size_t bytes);

}  // namespace testsupport
