#pragma once

#include <windows.h>

#include <string>

// Finding top-level windows of any process, and answering message boxes, for the
// end-to-end tests.
namespace e2e {

// Which window to look for; an empty text or a zero process id matches any.
struct WindowQuery {
  std::string className;
  std::string title;
  DWORD processId = 0;
};

// The first top-level window that matches, or null.
HWND FindTopLevelWindow(const WindowQuery& query);
// Waits for a matching window; throws when none appears in time.
HWND WaitForWindow(const WindowQuery& query, DWORD timeoutMs = 10000);
// Waits until the window is destroyed; false on time-out.
bool WaitForWindowGone(HWND window, DWORD timeoutMs = 10000);

// Sends a message to another process's window and waits at most 10 s for the answer.
LRESULT SendTo(HWND window, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Makes item of a multiple-selection list box the only selected and current one, as a click
// does, then tells its parent (LBN_SELCHANGE, or the notice given: LBN_DBLCLK).
void ClickListItem(HWND list, int item, WORD notice = LBN_SELCHANGE);

// A window's text, also of another process's window (WM_GETTEXT with a time-out).
std::string WindowText(HWND window);

// A system message box (dialog class "#32770") by its caption, e.g. "Create folder?".
HWND WaitForMessageBox(const std::string& caption, DWORD processId = 0, DWORD timeoutMs = 10000);
// The message of a message box.
std::string MessageBoxText(HWND box);
// Presses a dialog button (IDOK, IDYES, IDNO, ...) as a click would, then waits until the
// dialog has gone. Throws when the dialog has no such button or stays.
void PressDialogButton(HWND dialog, int buttonId, DWORD timeoutMs = 10000);

}  // namespace e2e
