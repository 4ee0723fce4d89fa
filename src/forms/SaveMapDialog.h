#pragma once

// The save dialog of "Save map...".

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "maps/SnapMap.h"

// The dialog's answer: the chosen path and the type chosen in "Save as type".
struct SaveMapChoice {
  std::string path;
  MapFormat type = MapFormat::Kml;
};

// The standard save dialog (IFileSaveDialog) opened in the folder every time, whatever folder
// the user saved to last, proposing the name; nothing when the user cancels. Raises
// vcl::Exception "Save map: ..." when the dialog cannot be shown. Shown on a thread of its own
// in a single-threaded apartment (OLE's), owned by the window of another thread; closes as
// cancelled soon after `close` is set, from any thread, and is not shown when it is set before.
std::optional<SaveMapChoice> AskWhereToSaveMap(HWND owner, const std::string& folder, const std::string& name,
                                               const std::atomic<bool>& close);
