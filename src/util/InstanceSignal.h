#pragma once

#include <windows.h>

// The message a second start posts to the running instance's main window: come forward, out of
// the tray if need be. Registered, so both processes agree on its number.
UINT ShowRunningInstanceMessage();
