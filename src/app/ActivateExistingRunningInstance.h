#pragma once

#include <windows.h>

#include <string>

// Looks for the main window of an instance that is already running: a top-level window, hidden
// ones included, whose class is exactly className and whose title begins with titlePrefix
// (ASCII case ignored), other than ownWindow. If one is found, tells the user where to look
// and returns true once the message is closed; otherwise returns false and shows nothing.
bool ActivateExistingRunningInstance(HWND ownWindow, const std::string& className,
                                     const std::string& titlePrefix);
