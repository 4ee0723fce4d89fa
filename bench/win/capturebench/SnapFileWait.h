#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

// Waiting for Glimpso's files. A JPEG file is complete when it ends in the end-of-image marker
// FF D9, which the entropy-coded data before it can never hold (a coded FF byte is always
// followed by 00), so a file seen in the middle of being written never counts as complete.
bool IsCompleteJpeg(const std::string& path);

// Waits until the folder holds at least `count` complete *.jpg files. Writes "waiting" to
// `progress` once the folder has been looked at the first time (so that a script knows when to
// start the capture), then "jpeg <performance counter> <file>" for the moment the last of them
// was seen complete. The folder is looked at every millisecond or so. False on time-out.
bool WaitForCompleteJpegs(const std::string& folder, int count, DWORD timeoutMs, std::FILE* progress);
