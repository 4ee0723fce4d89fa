#pragma once

#include <string>

#include "base/Bitmap.h"

namespace e2e {

// Writes a 24-bit bottom-up .bmp file of the picture (for clipput --bmp).
void WriteBmpFile(const std::string& path, const vcl::TBitmap& picture);

// Pixels in the rectangle [left, right) x [top, bottom) whose colour is near the overlay's amber.
int CountAmberPixels(const vcl::TBitmap& picture, int left, int top, int right, int bottom);

}  // namespace e2e
