#pragma once

#include <windows.h>

#include <string>

// The windows of the programs that the benchmark runs, as another process sees them:
// Glimpso's main window (waiting for it to answer, unloading the program the way a user does)
// and the chain viewer (taking it out of the clipboard viewer chain and back).

// Waits until a top-level window of class TMain exists and has answered a message, that is
// until Glimpso has started and its GUI thread is not busy with a capture. False on time-out.
bool WaitUntilGlimpsoIdle(DWORD timeoutMs);

// Clicks the "Unload Glimpso" button of the main window and waits for the program to end.
// Returns its exit code; throws vcl::Exception when there is no such window or button, or the
// program does not end in time.
DWORD UnloadGlimpso(DWORD timeoutMs);

// Takes the chain viewer (chainviewer.exe) out of the clipboard viewer chain, or lets it join
// again at the head. Returns once it has; throws vcl::Exception when it has not in time.
void SetChainViewerInChain(bool inChain, DWORD timeoutMs);

// Asks the first top-level window of the class (and title, unless that is empty) to close
// (WM_CLOSE) and waits until it has gone. False when there is no such window or it stays.
bool CloseWindowOfClass(const std::string& className, const std::string& title, DWORD timeoutMs);
