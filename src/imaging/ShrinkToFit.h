#pragma once

#include <atomic>
#include <string>

#include "base/Bitmap.h"

// How many times HalfSize must halve a picture of width x height before both its width and its
// height are at most maxWidth and maxHeight (equal counts as fitting). Zero when it fits
// already; a box of zero (or less) takes the halvings that bring a side to zero.
int HalvingsToFit(int width, int height, int maxWidth, int maxHeight);

// Halves the bitmap with HalfSize until it fits the box; a picture that fits is left as it is,
// nothing is ever enlarged. Every halving drops an odd last column or row.
void ShrinkToFit(vcl::TBitmap& bitmap, int maxWidth, int maxHeight);

// The preview of a JPEG file for a box: the same size as LoadFromJpgFile followed by ShrinkToFit
// gives, and the same picture within JPEG loss, but decoded at reduced size where it can be, so
// that a large snapshot never costs a full decode. The errors, and the cancel flag, are those of
// LoadFromJpgFile.
void LoadJpgPreview(vcl::TBitmap& bitmap, const std::string& fileName, int maxWidth, int maxHeight,
                    const std::atomic<bool>* cancel = nullptr);
