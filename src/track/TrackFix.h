#pragma once

// One fix of the flight's track: where the aircraft was at a whole UTC second, and how it moved
// where that is known.

#include <cstdint>
#include <optional>

struct TrackFix {
  std::int64_t utcSeconds = 0;  // since 1970
  double latitude = 0;          // degrees, north positive
  double longitude = 0;         // degrees, east positive
  std::optional<double> altitudeFeet;
  std::optional<double> headingDegrees;    // true; only where the simulator gave it
  std::optional<double> trackDegrees;      // true
  std::optional<double> groundSpeedKnots;  // over the ground
};

// Beyond this an altitude is no aircraft's (some 90 km).
inline constexpr double kHighestAltitudeFeet = 300000.0;

// The fix as it may be kept: nothing when its position is off the globe or no number; an
// altitude, heading, track or speed that is no sound value left out.
std::optional<TrackFix> CheckedFix(const TrackFix& fix);

// Whether an aircraft can fly from one fix to the next: a later time, and a great-circle distance
// within what kFastestKnots covers then (plus half a mile for the positions' own scatter).
bool PossibleMove(const TrackFix& from, const TrackFix& to);

// The fix with its track and ground speed, where the simulator gave none, from the move since the
// previous fix: the great-circle bearing and the distance over the time. Only over a possible move
// of at most ten seconds; a track only when the aircraft moved some 10 metres. elapsedSeconds,
// when given, is the time between the two readings as a finer clock measured it (the fixes carry
// whole seconds).
TrackFix WithDerivedMotion(TrackFix fix, const TrackFix& previous, std::optional<double> elapsedSeconds = {});
