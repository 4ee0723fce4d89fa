#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "vcl/Control.h"
#include "vcl/Form.h"
#include "vcl/StatusBar.h"

// What the pages of the main window reach of the window itself: the window (the owner of their
// dialogs, and the DPI they are laid out at), its status bar, and the actual-size viewer.
class TakenAtStatus;

struct PageHost {
  vcl::TForm& window;
  vcl::TStatusBar& status;
  std::function<void(const std::string& path)> showActualSize;
  TakenAtStatus* takenAt = nullptr;  // where a copied name's place is told, read in the background

  HWND Owner() const { return window.Handle(); }
  // The DPI the pages are laid out at: the window's own.
  int Dpi() const { return window.Dpi(); }
  void SetStatus(const std::string& text) const { status.SetPanelText(text); }
};

// The two gestures on a snapshot's name, alike on the "Last snap" thumbnail and the "All snaps"
// list. A click puts the path, in double quotes, on the clipboard and says so in the status bar,
// with where it was taken when the file's GPS tags tell (read off the window thread, given takenAt).
void CopyFileNameToClipboard(const PageHost& host, const std::string& path);
// A double click shows the file at actual size.
void ShowActualSize(const PageHost& host, const std::string& path);
