#include "components/ProgramIcon.h"

#include "vcl/Dpi.h"

namespace {

// The small icon's size at the window's DPI.
int SmallIconSize(HWND window) {
  return vcl::SystemMetric(SM_CXSMICON, vcl::WindowDpi(window));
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
