#pragma once

#include <windows.h>

namespace vcl {

// Where a question or an error box goes so that the user sees it and can answer it.
struct MessageBoxPlacement {
  HWND owner;
  UINT flags;
};

// Owned by the window while that is on screen. While it is hidden or minimised (the program in
// the tray), or when there is none, the box has no owner, so that it gets a taskbar button of
// its own, and stays on top. Either way it asks for the foreground, which Windows grants within
// its rules and otherwise shows as a flashing taskbar button.
MessageBoxPlacement PlaceMessageBox(HWND preferredOwner, UINT flags);

}  // namespace vcl
