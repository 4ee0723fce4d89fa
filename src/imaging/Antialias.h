// Antialias: the half-size scaler HalfSize (a 2 x 2 box filter), and nothing else.
#pragma once

#include "vcl/Bitmap.h"

// Makes destination a half-width, half-height copy of source: each byte of the copy is the
// sum of the same byte of a 2 x 2 block of source pixels, divided by 4 and rounded down.
// An odd last column or row of the source takes no part. Both bitmaps end up at 24 bits per
// pixel (the source is converted in place if it was not). Source and destination may be the
// same bitmap.
void HalfSize(vcl::TBitmap& source, vcl::TBitmap& destination);

// Which row routine HalfSize uses. Fastest picks the SSSE3 one where the processor has it;
// Portable is the plain C++ one that every processor runs. Both give the same bytes.
enum class HalfSizeRoutine { Fastest, Portable };
void HalfSize(vcl::TBitmap& source, vcl::TBitmap& destination, HalfSizeRoutine routine);
