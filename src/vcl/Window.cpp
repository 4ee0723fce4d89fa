#include "vcl/Window.h"

#include <set>

#include "vcl/Control.h"
#include "vcl/Guarded.h"
#include "vcl/Handles.h"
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

TWindow::~TWindow() {
  DestroyHandle();
}

void TWindow::DestroyHandle() {
  if (hwnd_) {
    DetachObject(hwnd_.get());
    hwnd_.reset();
  }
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
  return DefWindowProcW(hwnd_.get(), msg, wParam, lParam);
}

LRESULT CALLBACK TWindow::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = ObjectFromHandle<TWindow>(hwnd);
  if (!self && msg == WM_NCCREATE && creating) {
    self = creating;
    self->hwnd_.reset(hwnd);
    AttachObject(hwnd, self);
  }
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  const LRESULT result = Guarded([&] { return self->WndProc(msg, wParam, lParam); });
  if (msg == WM_NCDESTROY) {
    // Destroyed from outside (the system, a parent going): the object no longer owns it.
    DetachObject(hwnd);
    self->hwnd_.release();
  }
  return result;
}

std::string WindowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return FromWide(text);
}

int Scale(int units) {
  static const int dpi = [] {
    ScreenDc screen;
    return GetDeviceCaps(screen.get(), LOGPIXELSY);
  }();
  return MulDiv(units, dpi, 96);
}

bool ReflectToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND:
      child = reinterpret_cast<HWND>(lParam);
      break;
    case WM_NOTIFY:
      child = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      child = reinterpret_cast<HWND>(lParam);
      break;
    default:
      return false;
  }
  auto* control = ObjectFromHandle<TControl>(child);
  return control && control->Reflected(msg, wParam, lParam, result);
}

}  // namespace vcl
