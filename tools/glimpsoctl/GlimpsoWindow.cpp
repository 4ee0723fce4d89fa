#include "glimpsoctl/GlimpsoWindow.h"

#include <commctrl.h>

#include <string>

#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

namespace {

constexpr char kMainClass[] = "TMain";
constexpr char kUnloadCaption[] = "Unload Glimpso";

HWND WaitForWindowOfClass(const char* className, ULONGLONG giveUpAt) {
  for (;;) {
    if (HWND window = FindWindowA(className, nullptr)) return window;
    if (GetTickCount64() >= giveUpAt) return nullptr;
    Sleep(20);
  }
}

DWORD Remaining(ULONGLONG giveUpAt) {
  const ULONGLONG now = GetTickCount64();
  return now >= giveUpAt ? 0 : static_cast<DWORD>(giveUpAt - now);
}

HWND MainWindow() {
  const HWND main = FindWindowA(kMainClass, nullptr);
  if (!main) throw vcl::Exception("glimpsoctl: No window of class TMain");
  return main;
}

struct ChildSearch {
  const char* className;
  HWND found = nullptr;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<ChildSearch*>(param);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (lstrcmpiA(className, search.className) == 0) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

HWND ChildOfClass(HWND parent, const char* className) {
  ChildSearch search{className};
  EnumChildWindows(parent, MatchClass, reinterpret_cast<LPARAM>(&search));
  if (!search.found) throw vcl::Exception(std::string("glimpsoctl: No ") + className + " in the main window");
  return search.found;
}

// Sends the list's notification to its parent, which hands it to the list's handlers.
void NotifyList(WORD code) {
  const HWND list = ChildOfClass(MainWindow(), "ListBox");
  const WPARAM wParam = MAKEWPARAM(GetDlgCtrlID(list), code);
  DWORD_PTR result = 0;
  SendMessageTimeoutA(GetParent(list), WM_COMMAND, wParam, reinterpret_cast<LPARAM>(list), SMTO_NORMAL, 10000,
                      &result);
}

struct ButtonSearch {
  const char* caption;
  HWND found = nullptr;
};

BOOL CALLBACK MatchButton(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<ButtonSearch*>(param);
  char className[32] = {}, text[64] = {};
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, text, sizeof text);
  if (lstrcmpiA(className, "Button") == 0 && lstrcmpA(text, search.caption) == 0) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

bool WaitUntilGlimpsoIdle(DWORD timeoutMs) {
  const ULONGLONG giveUpAt = GetTickCount64() + timeoutMs;
  const HWND main = WaitForWindowOfClass(kMainClass, giveUpAt);
  if (!main) return false;
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, Remaining(giveUpAt), &result) != 0;
}

DWORD UnloadGlimpso(DWORD timeoutMs) {
  const HWND main = FindWindowA(kMainClass, nullptr);
  if (!main) throw vcl::Exception("UnloadGlimpso: No window of class TMain");
  DWORD processId = 0;
  GetWindowThreadProcessId(main, &processId);
  const vcl::UniqueKernelHandle process(
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) throw vcl::Win32Error("UnloadGlimpso: OpenProcess");

  ButtonSearch search{kUnloadCaption};
  EnumChildWindows(main, MatchButton, reinterpret_cast<LPARAM>(&search));
  if (!search.found) throw vcl::Exception("UnloadGlimpso: No button \"Unload Glimpso\" in the main window");
  if (!PostMessageA(search.found, BM_CLICK, 0, 0)) throw vcl::Win32Error("UnloadGlimpso: PostMessage");

  if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0)
    throw vcl::Exception("UnloadGlimpso: Glimpso still runs after the click");
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(process.get(), &exitCode))
    throw vcl::Win32Error("UnloadGlimpso: GetExitCodeProcess");
  return exitCode;
}

void ShowGlimpsoPage(int page) {
  const HWND main = MainWindow();
  ShowWindow(main, SW_RESTORE);
  SetForegroundWindow(main);
  DWORD_PTR result = 0;
  SendMessageTimeoutA(ChildOfClass(main, "SysTabControl32"), TCM_SETCURFOCUS, page, 0, SMTO_NORMAL, 10000,
                      &result);
}

void SelectGlimpsoSnap(int item) {
  const HWND list = ChildOfClass(MainWindow(), "ListBox");
  DWORD_PTR result = 0;
  SendMessageTimeoutA(list, LB_SETSEL, FALSE, -1, SMTO_NORMAL, 10000, &result);
  SendMessageTimeoutA(list, LB_SETSEL, TRUE, item, SMTO_NORMAL, 10000, &result);
  SendMessageTimeoutA(list, LB_SETCARETINDEX, item, FALSE, SMTO_NORMAL, 10000, &result);
  NotifyList(LBN_SELCHANGE);
}

void ViewGlimpsoSnap() {
  NotifyList(LBN_DBLCLK);
}
