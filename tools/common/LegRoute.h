#pragma once

// The stand-in simulators' other scripted flight: one great-circle leg from a departure to a
// destination at a constant speed, then standing at the destination. The nose points a few
// degrees left of the track, as on the circuit (CircuitRoute.h).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/CircuitRoute.h"

struct LegEnd {
  double latitude;
  double longitude;
};

inline CircuitPoint LegAt(double seconds, LegEnd from, LegEnd to, double knots) {
  constexpr double kRadians = std::numbers::pi / 180.0;
  constexpr double kMilesPerRadian = 180.0 * 60.0 / std::numbers::pi;
  const double lat1 = from.latitude * kRadians, lon1 = from.longitude * kRadians;
  const double lat2 = to.latitude * kRadians, lon2 = to.longitude * kRadians;
  const double haversine = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                           std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lon2 - lon1) / 2), 2);
  const double arc = 2 * std::asin(std::min(1.0, std::sqrt(haversine)));
  const double flown = knots * seconds / 3600.0 / kMilesPerRadian;
  const bool arrived = arc <= 0 || flown >= arc;
  // The point a fraction of the way along the great circle, from the two ends as vectors.
  const double fraction = arrived ? 1.0 : flown / arc;
  const double a = arc > 0 ? std::sin((1 - fraction) * arc) / std::sin(arc) : 0.0;
  const double b = arc > 0 ? std::sin(fraction * arc) / std::sin(arc) : 1.0;
  const double x = a * std::cos(lat1) * std::cos(lon1) + b * std::cos(lat2) * std::cos(lon2);
  const double y = a * std::cos(lat1) * std::sin(lon1) + b * std::cos(lat2) * std::sin(lon2);
  const double z = a * std::sin(lat1) + b * std::sin(lat2);
  const double lat = std::atan2(z, std::hypot(x, y)), lon = std::atan2(y, x);
  // The track: the bearing on to the destination, or at the destination the one it came in on
  // (the bearing back to the departure, turned round).
  const auto bearing = [](double fromLat, double fromLon, double toLat, double toLon) {
    const double degrees = std::atan2(std::sin(toLon - fromLon) * std::cos(toLat),
                                      std::cos(fromLat) * std::sin(toLat) -
                                          std::sin(fromLat) * std::cos(toLat) * std::cos(toLon - fromLon)) /
                           kRadians;
    return std::fmod(degrees + 360.0, 360.0);
  };
  const double track =
      arrived ? std::fmod(bearing(lat2, lon2, lat1, lon1) + 180.0, 360.0) : bearing(lat, lon, lat2, lon2);
  return {lat / kRadians, lon / kRadians, track, std::fmod(track - kCircuitCrabDegrees + 360.0, 360.0),
          arrived ? 0.0 : knots};
}
