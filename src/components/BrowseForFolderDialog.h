#pragma once

#include <windows.h>

#include <string>

// The shell's folder browser: Execute shows it with Folder preselected and, when the user
// confirms a file-system folder, leaves that folder's path in Folder.
class TBrowseForFolderDialog {
 public:
  std::string Title;   // the instruction above the folder tree
  std::string Folder;  // the folder to preselect; after a confirmed Execute, the chosen one

  // Modal to the active window. False when the user cancels or the chosen item has no
  // file-system path; Folder is then left as it was.
  bool Execute();

  // The browser's callback: selects the path that `data` points at once the browser is up.
  // A null `data` leaves the browser on its own starting point.
  static int CALLBACK SetSelProc(HWND window, UINT message, LPARAM parameter, LPARAM data);
};
