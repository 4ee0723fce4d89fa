#pragma once

#include <windows.h>

#include "vcl/Win32Error.h"

// Holds the clipboard open for its lifetime. Opening is retried for a while: another
// process may hold the clipboard for a moment, and right after a session starts the
// clipboard may not be ready yet.
class ClipboardSession {
 public:
  explicit ClipboardSession(HWND owner, DWORD patienceMs = 3000) {
    const ULONGLONG giveUpAt = GetTickCount64() + patienceMs;
    while (!OpenClipboard(owner)) {
      const DWORD error = GetLastError();
      if (GetTickCount64() >= giveUpAt) throw vcl::Win32Error("OpenClipboard", error);
      Sleep(10);
    }
  }
  ~ClipboardSession() { CloseClipboard(); }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;
};
