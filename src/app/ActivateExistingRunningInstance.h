#pragma once

#include <windows.h>

#include <string>

// Looks for the main window of an instance that is already running: a top-level window, hidden
// ones included, whose class is exactly className and whose title begins with titlePrefix
// (ASCII case ignored), other than ownWindow. mutexHeldElsewhere says that the session's
// instance mutex was there already, which counts as a running instance even before its window
// has its title. If there is one, tells the user where to look and returns true once the
// message is closed; the running instance itself is left alone. Otherwise returns false and
// shows nothing.
bool ActivateExistingRunningInstance(HWND ownWindow, const std::string& className,
                                     const std::string& titlePrefix, bool mutexHeldElsewhere);
