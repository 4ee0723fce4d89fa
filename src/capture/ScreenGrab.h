#pragma once

#include <windows.h>

#include "base/Bitmap.h"

// Puts a picture of the whole virtual screen on the clipboard, as PrintScreen does where the
// key opens the system's capture tool instead. Raises vcl::Exception when it cannot.
void PutScreenOnClipboard(HWND owner);

// A 24-bit picture of the screen's rectangle (desktop coordinates), taken straight from the
// screen with layered windows included; the clipboard is not touched. Raises vcl::Exception when
// it cannot.
vcl::TBitmap GrabScreen(const RECT& area);
