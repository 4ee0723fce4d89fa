#include "components/CaptureHotKey.h"

namespace {

// The identifier of the one combination this window registers.
constexpr int kHotKeyId = 1;

}  // namespace

TCaptureHotKey::TCaptureHotKey() {
  // Message-only: it receives WM_HOTKEY like any window of this thread and is never shown.
  CreateWindowOfClass("TCaptureHotKey", 0, 0, "", 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

TCaptureHotKey::~TCaptureHotKey() {
  Release();
}

void TCaptureHotKey::Release() {
  if (state_ == State::Registered) UnregisterHotKey(Handle(), kHotKeyId);
  state_ = State::None;
}

TCaptureHotKey::State TCaptureHotKey::Set(const HotKeys::HotKey& key) {
  Release();
  key_ = key;
  if (key.None()) return state_;
  // MOD_NOREPEAT: a key held down sends one WM_HOTKEY, not one per keyboard repeat.
  state_ = RegisterHotKey(Handle(), kHotKeyId, key.modifiers | MOD_NOREPEAT, key.key) ? State::Registered
                                                                                      : State::Taken;
  return state_;
}

LRESULT TCaptureHotKey::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_HOTKEY && static_cast<int>(wParam) == kHotKeyId) {
    if (OnPress) OnPress();
    return 0;
  }
  return TWindow::WndProc(msg, wParam, lParam);
}

static_assert(HotKeys::kAlt == MOD_ALT && HotKeys::kCtrl == MOD_CONTROL && HotKeys::kShift == MOD_SHIFT &&
              HotKeys::kWin == MOD_WIN);
