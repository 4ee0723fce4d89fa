#include "e2e/support/ClipboardAccess.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/Exception.h"
#include "common/ClipboardSession.h"
#include "vcl/BitmapGdi.h"

namespace e2e {

std::optional<vcl::TBitmap> ReadClipboardBitmap() {
  ClipboardSession session(nullptr);
  if (!IsClipboardFormatAvailable(CF_BITMAP)) return std::nullopt;
  const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (!bitmap)
    throw vcl::Exception("ReadClipboardBitmap: CF_BITMAP is offered but GetClipboardData gave none");
  return vcl::CopyBitmapPixels(bitmap);
}

std::optional<std::string> ReadClipboardText() {
  ClipboardSession session(nullptr);
  const HANDLE memory = GetClipboardData(CF_TEXT);
  if (!memory) return std::nullopt;
  const auto* text = static_cast<const char*>(GlobalLock(memory));
  if (!text) return std::nullopt;
  std::string copy(text, strnlen(text, GlobalSize(memory)));
  GlobalUnlock(memory);
  return copy;
}

std::string FirstDifference(const vcl::TBitmap& actual, const vcl::TBitmap& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return "size " + std::to_string(actual.Width()) + "x" + std::to_string(actual.Height()) + " vs " +
           std::to_string(expected.Width()) + "x" + std::to_string(expected.Height());
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const std::uint8_t* a = actual.ScanLine(y) + x * actual.BytesPerPixel();
      const std::uint8_t* e = expected.ScanLine(y) + x * expected.BytesPerPixel();
      if (a[0] != e[0] || a[1] != e[1] || a[2] != e[2]) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d,%d): bgr %02x%02x%02x vs %02x%02x%02x", x, y, a[0], a[1], a[2],
                      e[0], e[1], e[2]);
        return text;
      }
    }
  return {};
}

}  // namespace e2e
