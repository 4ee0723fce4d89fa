#include "vcl/CustomControl.h"

#include "vcl/Guarded.h"
#include "vcl/Window.h"

namespace vcl {

void TCustomControl::CreateCustom(const Placement& at, const char* className, DWORD style, DWORD exStyle) {
  RegisterWindowClass(className, &TCustomControl::Proc, GetSysColorBrush(COLOR_BTNFACE));
  Create(at, className, style, exStyle, "");
}

LRESULT TCustomControl::CustomProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(Handle(), msg, wParam, lParam);
}

LRESULT CALLBACK TCustomControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = ObjectFromHandle<TCustomControl>(hwnd);
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return Guarded([&] { return self->CustomProc(msg, wParam, lParam); });
}

}  // namespace vcl
