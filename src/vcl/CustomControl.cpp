#include "vcl/CustomControl.h"

#include <set>
#include <string>

#include "vcl/Application.h"
#include "vcl/Win32Error.h"

namespace vcl {

void TCustomControl::CreateCustom(const Placement& at, const char* className, DWORD style, DWORD exStyle) {
  static std::set<std::string> registered;
  if (!registered.count(className)) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &TCustomControl::Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = className;
    if (!RegisterClassExA(&wc)) throw Win32Error(std::string("RegisterClass ") + className);
    registered.insert(className);
  }
  Create(at, className, style, exStyle, "");
}

LRESULT TCustomControl::CustomProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(Handle(), msg, wParam, lParam);
}

LRESULT CALLBACK TCustomControl::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = dynamic_cast<TCustomControl*>(FromHandle(hwnd));
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  try {
    return self->CustomProc(msg, wParam, lParam);
  } catch (const std::exception& error) {
    Application().ShowException(error);
    return 0;
  }
}

}  // namespace vcl
