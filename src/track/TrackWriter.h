#pragma once

// Appends fixes to the day's track file in the snapshot folder. Each fix is written and flushed
// to the disk before Append returns, so that a crash or a power cut loses at most the fix being
// written; a line such a cut left without its end is closed first, so that the next fix starts
// a line of its own. The file stays open, shared for reading, deleting and renaming, until the
// day or the folder changes.

#include <string>

#include "track/TrackFix.h"
#include "vcl/Handles.h"

class TrackWriter {
 public:
  // False when the file cannot be opened or written (no such folder, no room, no rights): the
  // fix is lost, and the next one tries again.
  bool Append(const std::string& folder, const TrackFix& fix);
  void Close();

 private:
  bool Open(const std::string& path);

  std::string path_;
  vcl::UniqueFile file_;
};
