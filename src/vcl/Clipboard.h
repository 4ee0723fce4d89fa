#pragma once

#include <windows.h>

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

}  // namespace vcl
