#include "vcl/Clipboard.h"

namespace vcl {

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
