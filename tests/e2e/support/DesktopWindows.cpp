#include "e2e/support/DesktopWindows.h"

#include "base/Exception.h"
#include "e2e/support/PeerProcess.h"

namespace e2e {

namespace {

constexpr char kDialogClass[] = "#32770";
constexpr int kMessageBoxTextId = 0xFFFF;  // the static control that holds a message box's text

std::string ClassName(HWND window) {
  char name[256];
  const int n = GetClassNameA(window, name, sizeof name);
  return std::string(name, n > 0 ? n : 0);
}

struct Search {
  const WindowQuery* query;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<Search*>(lParam);
  const WindowQuery& q = *search.query;
  if (q.processId) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != q.processId) return TRUE;
  }
  if (!q.className.empty() && ClassName(window) != q.className) return TRUE;
  if (!q.title.empty() && WindowText(window) != q.title) return TRUE;
  search.found = window;
  return FALSE;
}

std::string Describe(const WindowQuery& q) {
  std::string text = "class '" + q.className + "', title '" + q.title + "'";
  if (q.processId) text += ", process " + std::to_string(q.processId);
  return text;
}

}  // namespace

HWND FindTopLevelWindow(const WindowQuery& query) {
  Search search{&query, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForWindow(const WindowQuery& query, DWORD timeoutMs) {
  HWND found = nullptr;
  if (!WaitUntil([&] { return (found = FindTopLevelWindow(query)) != nullptr; }, timeoutMs))
    throw vcl::Exception("WaitForWindow: No window of " + Describe(query) + " within " +
                         std::to_string(timeoutMs) + " ms");
  return found;
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
  return WaitUntil([&] { return !IsWindow(window); }, timeoutMs);
}

void ClickListItem(HWND list, int item, WORD notice) {
  SendTo(list, LB_SETSEL, FALSE, -1);
  SendTo(list, LB_SETSEL, TRUE, item);
  SendTo(list, LB_SETCARETINDEX, item, FALSE);
  SendTo(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), notice), reinterpret_cast<LPARAM>(list));
}

std::string WindowText(HWND window) {
  char text[4096];
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                           2000, &length))
    return {};
  return std::string(text, length < sizeof text ? length : 0);
}

HWND WaitForMessageBox(const std::string& caption, DWORD processId, DWORD timeoutMs) {
  return WaitForWindow(WindowQuery{kDialogClass, caption, processId}, timeoutMs);
}

std::string MessageBoxText(HWND box) {
  const HWND text = GetDlgItem(box, kMessageBoxTextId);
  if (!text) throw vcl::Exception("MessageBoxText: The dialog has no message text");
  return WindowText(text);
}

void PressDialogButton(HWND dialog, int buttonId, DWORD timeoutMs) {
  const HWND button = GetDlgItem(dialog, buttonId);
  if (!button)
    throw vcl::Exception("PressDialogButton: The dialog has no button " + std::to_string(buttonId));
  // What a click on the button sends its dialog; posted, since the dialog's own thread
  // runs the modal loop.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  if (!WaitForWindowGone(dialog, timeoutMs))
    throw vcl::Exception("PressDialogButton: The dialog stayed after button " + std::to_string(buttonId));
}

LRESULT SendTo(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, msg, wParam, lParam, SMTO_NORMAL, 10000, &result);
  return static_cast<LRESULT>(result);
}

}  // namespace e2e
