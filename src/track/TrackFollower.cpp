/*
 * Weighs each new fix against last_, the newest one given out, and jumped_, one held back after an
 * impossible move.
 */
#include "track/TrackFollower.h"

std::vector<TrackFix> TrackFollower::Take(const TrackFix& fix, double readAtSeconds) {
  if (last_ && fix.utcSeconds <= last_->fix.utcSeconds) return {};
  std::vector<TrackFix> written;
  if (last_ && !PossibleMove(last_->fix, fix)) {
    // A jump that does not go on from the held fix takes its place, so only the latest one is
    // waiting.
    if (!jumped_ || !PossibleMove(jumped_->fix, fix)) {
      jumped_ = Held{fix, readAtSeconds};
      return {};
    }
    written.push_back(jumped_->fix);
    last_ = jumped_;
  }
  const TrackFix next = last_ ? WithDerivedMotion(fix, last_->fix, readAtSeconds - last_->readAt) : fix;
  written.push_back(next);
  last_ = Held{next, readAtSeconds};
  jumped_.reset();
  return written;
}
