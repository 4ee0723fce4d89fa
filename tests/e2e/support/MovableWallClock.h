#pragma once

// A wall clock of the test's making for Glimpso.exe: the program is started through libfaketime,
// preloaded into its Wine process alone, which reads the clock's offset from a file at every
// reading of the time. Only the wall clock moves (GetSystemTimeAsFileTime and what stands on it);
// the steady clocks, the test itself and every other program keep the real time. Wine only: the
// preload is the host's, set on a host program (/usr/bin/env) that starts wine64.

#include <cstdint>
#include <string>

#include "e2e/support/PeerProcess.h"
#include "e2e/support/TestFiles.h"

namespace e2e {

class MovableWallClock {
 public:
  // Throws without Wine or without libfaketime (scripts/setup.sh installs it).
  MovableWallClock();

  // From now on, Glimpso's clock runs this many seconds ahead of the real one.
  void SetOffset(std::int64_t seconds);

  // Puts text on the clipboard, as GlimpsoProcess does, starts Glimpso.exe on this clock and
  // finds its process by its main window.
  PeerProcess StartGlimpso() const;

 private:
  TempFolder folder_;
  std::string offsetFile_;      // a Windows path
  std::string offsetHostPath_;  // the same file as the host names it
};

}  // namespace e2e
