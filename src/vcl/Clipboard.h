#pragma once

#include <windows.h>

#include "vcl/Bitmap.h"

namespace vcl {

// The clipboard, open for the lifetime of this object. Opening is retried for a short while,
// since another program may hold the clipboard for a moment.
class TClipboardLock {
 public:
  explicit TClipboardLock(HWND owner);
  ~TClipboardLock();
  TClipboardLock(const TClipboardLock&) = delete;
  TClipboardLock& operator=(const TClipboardLock&) = delete;
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

// True when the handle is a GDI bitmap whose size can be read.
bool IsBitmap(HBITMAP handle);

// A 24-bit copy of any bitmap (device-dependent or DIB section), row 0 on top.
TBitmap CopyBitmapPixels(HBITMAP source);

}  // namespace vcl
