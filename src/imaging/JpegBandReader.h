// JpegBandReader: the JPEG reader's decode spread over the threads of a pool, in horizontal
// bands between restart markers.
#pragma once

#include <cstdio>  // before jpeglib.h, which needs FILE
#include <string_view>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "background/WorkerPool.h"
#include "base/Bitmap.h"

// Decodes the picture in `bytes` in bands on the pool's threads, when its restart markers fall
// on whole rows of MCUs (all files that SaveToJpgFile writes): rows 0 to height - 1 and columns
// 0 to width - 1 of the decode go into the bitmap, which already has that size at 24 bits per
// pixel, byte for byte as one decompressor gives them. `header` has read `bytes` up to the
// first scan (jpeg_read_header from memory), its output colour space set to JCS_EXT_BGR and its
// scale to 1/1, 1/2, 1/4 or 1/8. False, with nothing done, for any other file (progressive,
// without restart markers or with markers off the rows or out of sequence, not three-component
// colour), for a pool of one thread and for pictures too small to gain. Raises vcl::Exception
// "LoadFromJpgFile: Error: <libjpeg's message>".
bool ReadJpegInBands(std::string_view bytes, const jpeg_decompress_struct& header, vcl::TBitmap& bitmap,
                     JDIMENSION width, JDIMENSION height, WorkerPool& pool);
