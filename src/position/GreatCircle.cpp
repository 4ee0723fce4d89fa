#include "position/GreatCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

double Degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

}  // namespace

SpherePoint MakeSpherePoint(double latitude, double longitude) {
  const double lat = Radians(latitude);
  // The exact remainder leaves a longitude within +-180 as it is, and brings any other back
  // before its radians could overflow.
  return {std::sin(lat), std::cos(lat), Radians(std::remainder(longitude, 360.0))};
}

double MilesPerRadian() {
  return Degrees(1.0) * 60.0 * 1.1515 * 0.8684;
}

double GreatCircleDistance(const SpherePoint& from, const SpherePoint& to) {
  const double c = from.SinLatitude * to.SinLatitude +
                   from.CosLatitude * to.CosLatitude * std::cos(from.LongitudeRadians - to.LongitudeRadians);
  // Rounding can push c a hair beyond 1 for two equal positions; the arc cosine would be NaN.
  const double centralAngle = Degrees(std::acos(std::clamp(c, -1.0, 1.0)));
  return centralAngle * 60.0 * 1.1515 * 0.8684;
}

double GreatCircleDistance(double latitude1, double longitude1, double latitude2, double longitude2) {
  return GreatCircleDistance(MakeSpherePoint(latitude1, longitude1), MakeSpherePoint(latitude2, longitude2));
}

double TrueBearing(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude) {
  // cos(90 degrees) comes out as 6e-17, not 0, which would turn the pole's "every way" into
  // whatever the longitudes happen to say.
  if (fromLatitude >= 90.0) return 180.0;
  if (fromLatitude <= -90.0) return 0.0;
  const double from = Radians(fromLatitude);
  const double to = Radians(toLatitude);
  const double eastward = Radians(toLongitude) - Radians(fromLongitude);
  const double east = std::sin(eastward) * std::cos(to);
  const double north = std::cos(from) * std::sin(to) - std::sin(from) * std::cos(to) * std::cos(eastward);
  const double bearing = Degrees(std::atan2(east, north));
  return bearing < 0.0 ? bearing + 360.0 : bearing;
}
