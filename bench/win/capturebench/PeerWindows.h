#pragma once

#include <windows.h>

#include <string>

// The windows of the peers that the benchmark runs, as another process sees them: the chain
// viewer (taking it out of the clipboard viewer chain and back), and any window to close.

// Takes the chain viewer (chainviewer.exe) out of the clipboard viewer chain, or lets it join
// again at the head. Returns once it has; throws vcl::Exception when it has not in time.
void SetChainViewerInChain(bool inChain, DWORD timeoutMs);

// Asks the first top-level window of the class (and title, unless that is empty) to close
// (WM_CLOSE) and waits until it has gone. False when there is no such window or it stays.
bool CloseWindowOfClass(const std::string& className, const std::string& title, DWORD timeoutMs);
