/*
 * Judges fixes and fills in missing motion, with no state of its own. CheckedFix looks at one fix
 * alone and PossibleMove at a pair; WithDerivedMotion asks PossibleMove first, so that no speed or
 * bearing is worked out from a jump.
 */
#include "track/TrackFix.h"

#include <cmath>

#include "position/GreatCircle.h"
#include "position/MotionChecks.h"

namespace {

constexpr double kScatterMiles = 0.5;
constexpr std::int64_t kLongestDerivingSeconds = 10;
constexpr double kShortestTrackMiles = 10.0 / 1852.0;

double MilesBetween(const TrackFix& from, const TrackFix& to) {
  return GreatCircleDistance(from.latitude, from.longitude, to.latitude, to.longitude);
}

}  // namespace

std::optional<TrackFix> CheckedFix(const TrackFix& fix) {
  if (!IsOnTheGlobe(fix.latitude, fix.longitude)) return std::nullopt;
  TrackFix checked = fix;
  // Written as a negated <= so that a value that is not a number is dropped too; a plain > would
  // let it through.
  if (checked.altitudeFeet && !(std::fabs(*checked.altitudeFeet) <= kHighestAltitudeFeet))
    checked.altitudeFeet.reset();
  checked.headingDegrees = SoundDirection(checked.headingDegrees);
  checked.trackDegrees = SoundDirection(checked.trackDegrees);
  checked.groundSpeedKnots = SoundGroundSpeed(checked.groundSpeedKnots);
  return checked;
}

bool PossibleMove(const TrackFix& from, const TrackFix& to) {
  if (to.utcSeconds <= from.utcSeconds) return false;
  const double hours = static_cast<double>(to.utcSeconds - from.utcSeconds) / 3600.0;
  return MilesBetween(from, to) <= kFastestKnots * hours + kScatterMiles;
}

TrackFix WithDerivedMotion(TrackFix fix, const TrackFix& previous, std::optional<double> elapsedSeconds) {
  if (fix.trackDegrees && fix.groundSpeedKnots) return fix;
  const std::int64_t seconds = fix.utcSeconds - previous.utcSeconds;
  if (seconds <= 0 || seconds > kLongestDerivingSeconds || !PossibleMove(previous, fix)) return fix;
  // The finer clock serves only the division below; the ten-second limit and PossibleMove go by
  // the fixes' own whole seconds.
  const double elapsed = elapsedSeconds.value_or(static_cast<double>(seconds));
  if (!(elapsed > 0.1)) return fix;
  const double miles = MilesBetween(previous, fix);
  // Nautical miles over seconds, made hourly: 0.1 miles in 2 seconds give 0.1 * 3600 / 2 = 180
  // knots.
  if (!fix.groundSpeedKnots) fix.groundSpeedKnots = SoundGroundSpeed(miles * 3600.0 / elapsed);
  if (!fix.trackDegrees && miles >= kShortestTrackMiles)
    fix.trackDegrees = TrueBearing(previous.latitude, previous.longitude, fix.latitude, fix.longitude);
  return fix;
}
