#pragma once

#include <string>

// Wine keeps its Recycle Bin in the desktop's trash folder, $XDG_DATA_HOME/Trash, which it makes
// when the folder XDG_DATA_HOME names exists; otherwise no volume has a bin and the shell deletes
// for good. A process reads that variable once, at its first use of the bin. This object decides
// it for the test: it points XDG_DATA_HOME of this process, and of every process started after
// it, at a folder of its own under the temporary folder, made or not, and puts the old value
// back when it goes. On Windows it changes nothing.
class WineRecycleBin {
 public:
  enum class State { Present, Absent };
  explicit WineRecycleBin(State state);
  ~WineRecycleBin();
  WineRecycleBin(const WineRecycleBin&) = delete;
  WineRecycleBin& operator=(const WineRecycleBin&) = delete;

  // False on Windows, where the volume decides.
  bool Decided() const { return !dataHome_.empty(); }
  // Whether a file of that name (without folder) went into this bin.
  bool Holds(const std::string& name) const;

 private:
  std::string dataHome_;  // a Windows path; empty on Windows
  std::wstring previous_;
  bool hadPrevious_ = false;
};
