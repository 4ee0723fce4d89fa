#include "vcl/Window.h"

#include <set>

#include "vcl/Control.h"
#include "vcl/Guarded.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace vcl {

namespace {

// The object being created, until WM_NCCREATE attaches it to its handle.
thread_local TWindow* creating = nullptr;

}  // namespace

void RegisterWindowClass(const std::string& className, WNDPROC proc, HBRUSH background) {
  static std::set<std::string> registered;
  if (registered.count(className)) return;
  const std::wstring wideName = ToWide(className);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  // Each at its own size from the icon's images, so that neither is scaled from the other.
  wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
  wc.hIconSm =
      static_cast<HICON>(LoadImageW(wc.hInstance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  wc.hbrBackground = background;
  wc.lpszClassName = wideName.c_str();
  if (!RegisterClassExW(&wc)) throw Win32Error("RegisterClass " + className);
  registered.insert(className);
}

void TWindow::CreateWindowOfClass(const std::string& className, DWORD style, DWORD exStyle,
                                  const std::string& text, int x, int y, int width, int height, HWND parent,
                                  HBRUSH background) {
  RegisterWindowClass(className, &TWindow::StaticWndProc, background);
  creating = this;
  HWND hwnd = CreateWindowExW(exStyle, ToWide(className).c_str(), ToWide(text).c_str(), style, x, y, width,
                              height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  creating = nullptr;
  if (!hwnd) throw Win32Error("CreateWindow " + className);
}

LRESULT TWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ReflectToControl(msg, wParam, lParam, result)) return result;
  return DefaultProc(msg, wParam, lParam);
}

LRESULT TWindow::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(Handle(), msg, wParam, lParam);
}

LRESULT CALLBACK TWindow::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = ObjectFromHandle<TWindow>(hwnd);
  if (!self && msg == WM_NCCREATE && creating) {
    self = creating;
    creating = nullptr;
    self->Own(hwnd);
  }
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return Guarded([&] { return self->WndProc(msg, wParam, lParam); });
}

}  // namespace vcl
