#pragma once

#include <cstdint>
#include <vector>

#include "base/Bitmap.h"

struct DibLayout {
  int bitsPerPixel = 24;   // 1, 4, 8, 16, 24 or 32
  bool bitfields = false;  // 16 bits: 5-6-5 masks; 32 bits: red in the low byte, blue in the high
  bool topDown = false;    // negative height: the top row comes first
};

// The picture as a packed DIB, the form CF_DIB holds: a BITMAPINFOHEADER, then the three
// colour masks (BI_BITFIELDS) or the palette (up to 8 bits), then the pixel rows.
// Without bitfields, 16 bits are 5-5-5. A palette holds the picture's colours in the order
// they first appear (rows from the top); a picture with more colours than the depth holds
// is refused with vcl::Exception.
std::vector<std::uint8_t> MakePackedDib(const vcl::TBitmap& picture, const DibLayout& layout);
