#pragma once

#include <string>

namespace testsupport {

// A JPEG file of a few hundred bytes whose frame header declares width x height pixels (up to
// 65535 each): the coded data is that of a 16 x 16 picture, so a reader that trusts the header
// allocates for the declared size and decodes what libjpeg makes of the missing data.
std::string JpegDeclaringSize(int width, int height, bool progressive);

}  // namespace testsupport
