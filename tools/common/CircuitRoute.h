#pragma once

// The stand-in simulators' scripted flight: a circle flown clockwise around a centre (an
// airport) at a constant speed, starting due north of it. The nose points a few degrees left of
// the track, as into a wind from the left, so that heading and track differ.

#include <cmath>
#include <numbers>

struct CircuitPoint {
  double latitude;
  double longitude;
  double trackDegrees;
  double headingDegrees;
  double groundSpeedKnots;
};

inline constexpr double kCircuitRadiusMiles = 2.0;
inline constexpr double kCircuitCrabDegrees = 5.0;

inline CircuitPoint CircuitAt(double seconds, double centreLatitude, double centreLongitude, double knots) {
  const double radians = knots * seconds / 3600.0 / kCircuitRadiusMiles;  // bearing from the centre
  const double degreesPerMile = 1.0 / 60.0;
  const double north = kCircuitRadiusMiles * std::cos(radians) * degreesPerMile;
  const double east = kCircuitRadiusMiles * std::sin(radians) * degreesPerMile /
                      std::cos(centreLatitude * std::numbers::pi / 180.0);
  const double track = std::fmod(radians * 180.0 / std::numbers::pi + 90.0, 360.0);
  return {centreLatitude + north, centreLongitude + east, track,
          std::fmod(track - kCircuitCrabDegrees + 360.0, 360.0), knots};
}
