#pragma once

#include <cstdint>
#include <cstdio>  // before jpeglib.h, which needs FILE
#include <functional>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "base/Bitmap.h"

namespace testsupport {

// The bitmap as plain libjpeg writes it into memory: one compressor with its defaults at the
// quality, and whatever the caller sets besides (progression, restart interval, colour space),
// as a file from another program may have it.
std::vector<std::uint8_t> PlainJpeg(vcl::TBitmap& bitmap, int quality,
                                    const std::function<void(jpeg_compress_struct&)>& setUp = {});

}  // namespace testsupport
