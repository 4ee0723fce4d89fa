#include "vcl/Window.h"

#include <set>

#include "vcl/Application.h"
#include "vcl/Control.h"
#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

namespace vcl {

namespace {

// The object being created, until WM_NCCREATE attaches it to its handle.
thread_local TWindow* creating = nullptr;

}  // namespace

void RegisterWindowClass(const std::string& className, WNDPROC proc, HBRUSH background) {
  static std::set<std::string> registered;
  if (registered.count(className)) return;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  // Each at its own size from the icon's images, so that neither is scaled from the other.
  wc.hIcon = LoadIconA(wc.hInstance, "MAINICON");
  wc.hIconSm =
      static_cast<HICON>(LoadImageW(wc.hInstance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = className.c_str();
  if (!RegisterClassExA(&wc)) throw Win32Error("RegisterClass " + className);
  registered.insert(className);
}

TWindow::~TWindow() {
  DestroyHandle();
}

void TWindow::DestroyHandle() {
  if (hwnd_) {
    HWND hwnd = hwnd_;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
  }
}

TWindow* TWindow::FromHandle(HWND hwnd) {
  return reinterpret_cast<TWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void TWindow::CreateWindowOfClass(const std::string& className, DWORD style, DWORD exStyle,
                                  const std::string& text, int x, int y, int width, int height, HWND parent,
                                  HBRUSH background) {
  RegisterWindowClass(className, &TWindow::StaticWndProc, background);
  creating = this;
  HWND hwnd = CreateWindowExA(exStyle, className.c_str(), text.c_str(), style, x, y, width, height, parent,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  creating = nullptr;
  if (!hwnd) throw Win32Error("CreateWindow " + className);
}

LRESULT TWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ReflectToControl(msg, wParam, lParam, result)) return result;
  return DefaultProc(msg, wParam, lParam);
}

LRESULT TWindow::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK TWindow::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWindow* self = FromHandle(hwnd);
  if (!self && msg == WM_NCCREATE && creating) {
    self = creating;
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
  try {
    LRESULT result = self->WndProc(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      self->hwnd_ = nullptr;
    }
    return result;
  } catch (const std::exception& error) {
    Application().ShowException(error);
    return 0;
  }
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
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      child = reinterpret_cast<HWND>(lParam);
      break;
    default:
      return false;
  }
  TControl* control = child ? TControl::FromHandle(child) : nullptr;
  return control && control->Reflected(msg, wParam, lParam, result);
}

}  // namespace vcl
