#pragma once

#include <windows.h>

#include <string>

namespace vcl {

// Puts the text (UTF-8) on the clipboard as plain text. Raises vcl::Exception when it cannot.
void SetClipboardText(HWND owner, const std::string& text);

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
