#pragma once

// The standard save dialog of another process (GetSaveFileNameW's, as Glimpso opens it for
// "Save map..."), found and driven through its own controls.

#include <windows.h>

namespace e2e {

class GlimpsoProcess;

inline constexpr int kFileTypeCombo = 0x470;  // cmb1: "Save as type"

// The file name box of a save dialog: an edit, or the edit of a ComboBoxEx (Wine's layout).
HWND FileNameBox(HWND dialog);

// A visible dialog window of the process: the save dialog, or a message box (over it).
HWND FindDialog(DWORD processId, bool messageBox);
// The same, waited for up to 10 s; a failure of the test when none comes.
HWND WaitForDialog(DWORD processId, bool messageBox);
// How many save dialogs of the process are shown.
int ShownSaveDialogs(DWORD processId);

// Clicks "Save map..." on Glimpso's main window and waits for the save dialog; a failure of the
// test, with the status bar's text, when none comes.
HWND OpenSaveMapDialog(GlimpsoProcess& glimpso);

}  // namespace e2e
