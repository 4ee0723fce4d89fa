#pragma once

// Which fixes of the recorder's readings go into the track, and with what motion: at most one a
// second; a fix that jumps where no aircraft can fly from the last one is held back, and written
// only when the next fix goes on from it (a new situation loaded); the others are a glitch.
// Track and ground speed that the simulator did not give are derived from the fix before, over
// the time between the two readings on a finer clock than the fixes' whole seconds.

#include <optional>
#include <vector>

#include "track/TrackFix.h"

class TrackFollower {
 public:
  // A checked fix and when it was read, in seconds of a steady clock; gives the fixes to write,
  // in order (none, one, or the held one and this one).
  std::vector<TrackFix> Take(const TrackFix& fix, double readAtSeconds);

 private:
  struct Held {
    TrackFix fix;
    double readAt;
  };
  std::optional<Held> last_;
  std::optional<Held> jumped_;
};
