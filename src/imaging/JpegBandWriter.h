// JpegBandWriter: SaveToJpgFile's encode spread over the threads of a pool, in horizontal bands.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "background/WorkerPool.h"
#include "base/Bitmap.h"

class StreamingHalfSize;

// Writes the 24-bit bitmap to the file as one libjpeg compressor does with a restart marker
// after every row of MCUs, byte for byte, but with each band of rows encoded on its own
// thread. Given a reduced copy to make, each band makes its part. An EXIF block goes into an
// APP1 segment right after the JFIF header, as SaveToJpgFile writes it. False, with nothing written,
// when bands would not pay: a pool of one thread, or a picture of fewer than
// kSmallestBandedPicture pixels. Raises vcl::Exception "SaveToJpgFile: Error: <libjpeg's
// message>".
bool WriteJpegInBands(vcl::TBitmap& bitmap, std::FILE* file, int quality, StreamingHalfSize* reducedCopy,
                      WorkerPool& pool, std::string_view exifBlock = {});

// For tests: the most bytes a band's block of coded data may be asked to take (0: no limit of
// its own; it asks for 64 KB first), beyond which it fails as when the memory runs out.
void SetBandMemoryLimit(std::size_t bytes);

// Below this many pixels, handing out the bands costs more than it saves.
#ifdef GLIMPSO_SMALLEST_BANDED_PICTURE  // the fuzz build: bands of small pictures decode fast
constexpr long long kSmallestBandedPicture = GLIMPSO_SMALLEST_BANDED_PICTURE;
#else
constexpr long long kSmallestBandedPicture = 256 * 1024;
#endif
