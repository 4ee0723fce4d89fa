#pragma once

#include <windows.h>

#include "vcl/Control.h"

namespace vcl {

// The system's hot-key control (msctls_hotkey32): the user presses a combination and it shows
// it ("Ctrl + Shift + F12"). Its value is HKM_GETHOTKEY's: the virtual key in the low byte, the
// HOTKEYF_* modifiers in the high byte.
class THotKeyEdit : public TControl {
 public:
  explicit THotKeyEdit(const Placement& at);
  unsigned Value() const;
  void SetValue(unsigned value);  // fires no OnChange
  TNotifyEvent OnChange;          // the user pressed a combination or cleared it
  TNotifyEvent OnExit;            // the focus left the control

 protected:
  void Command(WORD code) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
};

}  // namespace vcl
