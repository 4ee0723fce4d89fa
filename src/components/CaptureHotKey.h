#pragma once

#include <windows.h>

#include "capture/HotKeyText.h"
#include "vcl/Control.h"
#include "vcl/Window.h"

// A key combination of the whole desktop (RegisterHotKey): OnPress fires on this thread,
// through the message loop, whichever program has the focus. A key held down fires once.
class TCaptureHotKey : public vcl::TWindow {
 public:
  enum class State { None, Registered, Taken };

  TCaptureHotKey();
  ~TCaptureHotKey() override;

  // Gives up the combination held, then takes the new one: Taken when another program (or
  // Windows) holds it, and then no key is held.
  State Set(const HotKeys::HotKey& key);
  const HotKeys::HotKey& Key() const { return key_; }
  State Current() const { return state_; }

  vcl::TNotifyEvent OnPress;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Release();

  HotKeys::HotKey key_;
  State state_ = State::None;
};
