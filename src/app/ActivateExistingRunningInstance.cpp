#include "app/ActivateExistingRunningInstance.h"

#include <algorithm>

#include "util/InstanceWindow.h"
#include "vcl/Application.h"
#include "vcl/Guarded.h"
#include "vcl/WideText.h"

namespace {

struct EnumInfoStruct {
  std::string className;
  std::string titlePrefix;
  HWND skip = nullptr;
  HWND found = nullptr;
};

// FALSE once the window is the running instance's, which ends the enumeration.
BOOL FindInstanceWindow(HWND hwnd, EnumInfoStruct* info) {
  wchar_t className[1024];
  wchar_t title[1024];
  const int classLength = GetClassNameW(hwnd, className, 1023);
  const int titleLength = GetWindowTextW(hwnd, title, 1023);
  if (!IsRunningInstanceWindow(vcl::FromWide(std::wstring_view(className, std::max(classLength, 0))),
                               vcl::FromWide(std::wstring_view(title, std::max(titleLength, 0))),
                               info->className, info->titlePrefix))
    return TRUE;
  if (hwnd == info->skip) return TRUE;
  info->found = hwnd;
  return FALSE;
}

BOOL CALLBACK EnumWindowsProc(HWND hwnd, LPARAM lParam) {
  // The texts are converted, so allocated: nothing may unwind through user32.
  return vcl::Guarded([&] { return FindInstanceWindow(hwnd, reinterpret_cast<EnumInfoStruct*>(lParam)); },
                      FALSE);
}

}  // namespace

bool ActivateExistingRunningInstance(HWND ownWindow, const std::string& className,
                                     const std::string& titlePrefix, bool mutexHeldElsewhere) {
  EnumInfoStruct info{className, titlePrefix, ownWindow, nullptr};
  EnumWindows(&EnumWindowsProc, reinterpret_cast<LPARAM>(&info));
  if (!info.found && !mutexHeldElsewhere) return false;
  vcl::Application().ShowMessageBox(
      "Glimpso is already running.\n\nLook for it on the taskbar,\nor in the system tray (at the bottom of "
      "the "
      "screen).",
      MB_OK, nullptr);
  // The running instance is left as it is: the message tells the user where to look.
  return true;
}
