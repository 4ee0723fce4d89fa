#pragma once

#include <windows.h>

// Glimpso's main window as another process sees it: waiting for it to answer, and unloading
// the program the way a user does.

// The first child of parent of that window class (and caption, when given); nothing, or, for
// GlimpsoControl, vcl::Exception "glimpsoctl: No ...", when there is none.
HWND FindGlimpsoControl(HWND parent, const char* className, const char* caption = nullptr);
HWND GlimpsoControl(HWND parent, const char* className, const char* caption = nullptr);

// Waits until a top-level window of class TMain exists and has answered a message, that is
// until Glimpso has started and its GUI thread is not busy with a capture. False on time-out.
bool WaitUntilGlimpsoIdle(DWORD timeoutMs);

// Clicks the "Unload Glimpso" button of the main window and waits for the program to end.
// Returns its exit code; throws vcl::Exception when there is no such window or button, or the
// program does not end in time.
DWORD UnloadGlimpso(DWORD timeoutMs);

// Selects a page of the main window (0 "Last snap", 1 "Settings", 2 "All snaps") as a click on
// its tab does, and restores the window if it is in the tray.
void ShowGlimpsoPage(int page);

// On the "All snaps" page: makes the list's item current as a click does (its path goes to
// the clipboard and its preview follows), or opens it at actual size as a double click does.
void SelectGlimpsoSnap(int item);
void ViewGlimpsoSnap();
