#pragma once

#include <string>

namespace testsupport {

// A JPEG file of a few hundred bytes whose frame header declares width x height pixels (up to
// 65535 each): the coded data is that of a 16 x 16 picture, so a reader that trusts the header
// allocates for the declared size and decodes what libjpeg makes of the missing data.
std::string JpegDeclaringSize(int width, int height, bool progressive);

// A progressive greyscale JPEG of width x height pixels (multiples of 8) that takes many times
// longer to decode than its size suggests: a DC scan, then one AC scan repeated `acScans`
// times. Every scan makes libjpeg walk all the picture's blocks, while a flat picture codes each
// in a few bytes: 8192 x 8192 with 2,000 scans is 375,208 bytes and decodes for tens of seconds.
std::string JpegWithRepeatedScans(int width, int height, int acScans);

}  // namespace testsupport
