#pragma once

#include <optional>
#include <string>

#include "base/Bitmap.h"

// Reading the clipboard from a test, as any other application would.
namespace e2e {

// The clipboard's CF_BITMAP read with GetDIBits at 24 bits per pixel, top row first;
// nothing when no bitmap is offered. Throws when a bitmap is offered but cannot be read.
std::optional<vcl::TBitmap> ReadClipboardBitmap();
// The clipboard's CF_TEXT; nothing when no text is offered.
std::optional<std::string> ReadClipboardText();

// The first pixel where the two pictures differ, as "(x,y): bgr a vs b", or a size
// mismatch; empty when they are equal.
std::string FirstDifference(const vcl::TBitmap& actual, const vcl::TBitmap& expected);

}  // namespace e2e
