#include "vcl/Clipboard.h"

#include <cstring>

#include "vcl/Handles.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace vcl {

void SetClipboardText(HWND owner, const std::string& text) {
  const std::wstring wide = ToWide(text);
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) throw Win32Error("SetClipboardText: GlobalAlloc");
  void* target = GlobalLock(memory);
  std::memcpy(target, wide.c_str(), bytes);
  GlobalUnlock(memory);
  TClipboardLock clipboard(owner);
  if (!clipboard.IsOpen()) {
    GlobalFree(memory);
    throw Win32Error("SetClipboardText: OpenClipboard");
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, memory)) {
    GlobalFree(memory);
    throw Win32Error("SetClipboardText: SetClipboardData");
  }
}

TClipboardLock::TClipboardLock(HWND owner) {
  for (int attempt = 0; attempt < 20 && !open_; ++attempt) {
    open_ = OpenClipboard(owner) != FALSE;
    if (!open_) Sleep(10);
  }
}

TClipboardLock::~TClipboardLock() {
  if (open_) CloseClipboard();
}

}  // namespace vcl
