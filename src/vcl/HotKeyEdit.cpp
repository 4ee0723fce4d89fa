#include "vcl/HotKeyEdit.h"

#include <commctrl.h>

#include "vcl/Guarded.h"

namespace vcl {

THotKeyEdit::THotKeyEdit(const Placement& at) {
  Create(at, "msctls_hotkey32", WS_VISIBLE | WS_TABSTOP, WS_EX_CLIENTEDGE, "");
  SetWindowSubclass(Handle(), &THotKeyEdit::SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

unsigned THotKeyEdit::Value() const {
  return static_cast<unsigned>(SendMessageW(Handle(), HKM_GETHOTKEY, 0, 0)) & 0xFFFF;
}

void THotKeyEdit::SetValue(unsigned value) {
  SendMessageW(Handle(), HKM_SETHOTKEY, value & 0xFFFF, 0);
}

void THotKeyEdit::Command(WORD code) {
  if (code == EN_CHANGE && OnChange) OnChange();
}

LRESULT CALLBACK THotKeyEdit::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR data) {
  auto* self = reinterpret_cast<THotKeyEdit*>(data);
  return Guarded([&]() -> LRESULT {
    const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
    if (msg == WM_KILLFOCUS && self->OnExit) self->OnExit();
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, &THotKeyEdit::SubclassProc, 1);
    return result;
  });
}

}  // namespace vcl
