#pragma once

#include <windows.h>

#include "vcl/Handles.h"

// The program's own icon (resource MAINICON of the exe, or the system's application icon when
// the exe has none) at the small-icon size the notification area shows for the window's DPI.
vcl::UniqueIcon LoadProgramSmallIcon(HWND window);
