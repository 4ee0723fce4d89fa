#pragma once

#include <windows.h>

// Glimpso's main window as another process sees it: waiting for it to answer, and unloading
// the program the way a user does.

// Waits until a top-level window of class TMain exists and has answered a message, that is
// until Glimpso has started and its GUI thread is not busy with a capture. False on time-out.
bool WaitUntilGlimpsoIdle(DWORD timeoutMs);

// Clicks the "Unload Glimpso" button of the main window and waits for the program to end.
// Returns its exit code; throws vcl::Exception when there is no such window or button, or the
// program does not end in time.
DWORD UnloadGlimpso(DWORD timeoutMs);
