#pragma once

#include <windows.h>

// Puts a picture of the whole virtual screen on the clipboard, as PrintScreen does where the
// key opens the system's capture tool instead. Raises vcl::Exception when it cannot.
void PutScreenOnClipboard(HWND owner);
