#include "app/ActivateExistingRunningInstance.h"

#include <algorithm>

#include "util/InstanceSignal.h"
#include "util/InstanceWindow.h"
#include "vcl/Application.h"
#include "vcl/WideText.h"

namespace {

struct EnumInfoStruct {
  std::string className;
  std::string titlePrefix;
  HWND skip = nullptr;
  HWND found = nullptr;
};

BOOL CALLBACK EnumWindowsProc(HWND hwnd, LPARAM lParam) {
  auto* info = reinterpret_cast<EnumInfoStruct*>(lParam);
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

struct OtherProcessWindow {
  std::wstring className;
  HWND found = nullptr;
};

BOOL CALLBACK FindOtherProcessWindow(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<OtherProcessWindow*>(lParam);
  wchar_t className[256];
  const int length = GetClassNameW(hwnd, className, 256);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process == GetCurrentProcessId() || std::wstring(className, std::max(length, 0)) != search->className)
    return TRUE;
  search->found = hwnd;
  return FALSE;
}

// Asks the running instance's main window to come forward: the window found, or else, for an
// instance known only through the mutex, the first window of the class in another process,
// whatever its title (its settings may not be loaded yet); that window may still be being
// made, and is waited for a little.
void BringRunningInstanceForward(HWND found, const std::string& className) {
  OtherProcessWindow search{vcl::ToWide(className), found};
  for (int attempt = 0; attempt < 50 && !search.found; ++attempt) {
    if (attempt > 0) Sleep(100);
    EnumWindows(&FindOtherProcessWindow, reinterpret_cast<LPARAM>(&search));
  }
  if (!search.found) return;
  DWORD process = 0;
  GetWindowThreadProcessId(search.found, &process);
  // The running instance is allowed to take the foreground from this one.
  AllowSetForegroundWindow(process);
  PostMessageW(search.found, ShowRunningInstanceMessage(), 0, 0);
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
  BringRunningInstanceForward(info.found, className);
  return true;
}
