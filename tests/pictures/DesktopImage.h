#pragma once

#include "base/Bitmap.h"

namespace testsupport {

// A 24-bit picture that looks like a desktop screenshot: a photo-like wallpaper, overlapping
// windows with frames, title bars and rows of text-like glyphs, a picture viewer window and a
// taskbar. The same size and seed always give the same pixels, on every platform.
vcl::TBitmap MakeDesktopImage(int width, int height, unsigned seed = 1);

}  // namespace testsupport
