#pragma once

#include <string>

#include "background/WindowTask.h"
#include "vcl/StatusBar.h"

// The status bar's text after a snapshot's name was copied: the copy at once, then, once the
// file's GPS tags have been read off the window thread (the file may be on a slow share), where
// it was taken. A newer text in the status bar meanwhile stays. Window thread only.
class TakenAtStatus {
 public:
  explicit TakenAtStatus(vcl::TStatusBar& status) : status_(status) {}
  TakenAtStatus(const TakenAtStatus&) = delete;
  TakenAtStatus& operator=(const TakenAtStatus&) = delete;

  void Show(const std::string& text, const std::string& path);

 private:
  void Read();

  vcl::TStatusBar& status_;
  std::string shown_;
  WindowTask<std::string> reading_{[this] { Read(); }, CapturePausing::GoesOn};
};

// ", taken at N52* 27.00 E4* 36.00, FL123" for a picture with a position in its GPS tags, else
// empty.
std::string TakenAtText(const std::string& path);
