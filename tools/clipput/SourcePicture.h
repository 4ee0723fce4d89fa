#pragma once

#include "base/Bitmap.h"
#include "clipput/ClipputOptions.h"

// The picture that the options ask for, at 24 bits per pixel: the test pattern (two colours
// when it goes into a one-bit DIB), the desktop-like picture, or the pixels of a .bmp file.
vcl::TBitmap MakeSourcePicture(const ClipputOptions& options);
