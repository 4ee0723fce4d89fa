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

// Sends the list's notification to its parent, which hands it to the list's handlers.
void NotifyList(WORD code) {
  const HWND list = GlimpsoControl(MainWindow(), "ListBox");
  const WPARAM wParam = MAKEWPARAM(GetDlgCtrlID(list), code);
  DWORD_PTR result = 0;
  SendMessageTimeoutA(GetParent(list), WM_COMMAND, wParam, reinterpret_cast<LPARAM>(list), SMTO_NORMAL, 10000,
                      &result);
}

}  // namespace

HWND FindGlimpsoControl(HWND parent, const char* className, const char* caption) {
  struct Search {
    const char* className;
    const char* caption;
    HWND found = nullptr;
  } search{className, caption};
  // A named callback: a lambda is not CALLBACK in the 32-bit build.
  struct Match {
    static BOOL CALLBACK Control(HWND window, LPARAM param) {
      auto& search = *reinterpret_cast<Search*>(param);
      char name[64] = {}, text[256] = {};
      GetClassNameA(window, name, sizeof name);
      if (lstrcmpiA(name, search.className) != 0) return TRUE;
      if (search.caption && (GetWindowTextA(window, text, sizeof text), lstrcmpA(text, search.caption) != 0))
        return TRUE;
      search.found = window;
      return FALSE;
    }
  };
  EnumChildWindows(parent, Match::Control, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND GlimpsoControl(HWND parent, const char* className, const char* caption) {
  if (const HWND found = FindGlimpsoControl(parent, className, caption)) return found;
  throw vcl::Exception(std::string("glimpsoctl: No ") + className +
                       (caption ? std::string(" \"") + caption + "\"" : "") + " in the main window");
}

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

  const HWND button = FindGlimpsoControl(main, "Button", kUnloadCaption);
  if (!button) throw vcl::Exception("UnloadGlimpso: No button \"Unload Glimpso\" in the main window");
  if (!PostMessageA(button, BM_CLICK, 0, 0)) throw vcl::Win32Error("UnloadGlimpso: PostMessage");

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
  SendMessageTimeoutA(GlimpsoControl(main, "SysTabControl32"), TCM_SETCURFOCUS, page, 0, SMTO_NORMAL, 10000,
                      &result);
}

void SelectGlimpsoSnap(int item) {
  const HWND list = GlimpsoControl(MainWindow(), "ListBox");
  DWORD_PTR result = 0;
  SendMessageTimeoutA(list, LB_SETSEL, FALSE, -1, SMTO_NORMAL, 10000, &result);
  SendMessageTimeoutA(list, LB_SETSEL, TRUE, item, SMTO_NORMAL, 10000, &result);
  SendMessageTimeoutA(list, LB_SETCARETINDEX, item, FALSE, SMTO_NORMAL, 10000, &result);
  NotifyList(LBN_SELCHANGE);
}

void ViewGlimpsoSnap() {
  NotifyList(LBN_DBLCLK);
}
