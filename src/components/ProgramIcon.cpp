#include "components/ProgramIcon.h"

namespace {

// GetSystemMetricsForDpi and GetDpiForWindow exist from Windows 10 1607 on; before that the
// system DPI, which GetSystemMetrics already uses, is the only one.
int SmallIconSize(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  auto getDpiForWindow =
      reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
  auto getSystemMetricsForDpi = reinterpret_cast<GetSystemMetricsForDpiFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetSystemMetricsForDpi")));
  if (window && getDpiForWindow && getSystemMetricsForDpi) {
    if (const UINT dpi = getDpiForWindow(window)) return getSystemMetricsForDpi(SM_CXSMICON, dpi);
  }
  return GetSystemMetrics(SM_CXSMICON);
}

constexpr WORD kApplicationIconId = 32512;  // IDI_APPLICATION, as a wide resource name

}  // namespace

vcl::UniqueIcon LoadProgramSmallIcon(HWND window) {
  const int size = SmallIconSize(window);
  // Without LR_SHARED both icons are the caller's to destroy.
  vcl::UniqueIcon icon(
      static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, 0)));
  if (!icon)
    icon.reset(static_cast<HICON>(
        LoadImageW(nullptr, MAKEINTRESOURCEW(kApplicationIconId), IMAGE_ICON, size, size, 0)));
  return icon;
}
