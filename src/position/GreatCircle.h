#pragma once

// Distances and bearings on the globe, positions in degrees, north and east positive.

// One end of many distance computations, with its trigonometry done once: the nearest-airport
// search keeps one of these per airport.
struct SpherePoint {
  double SinLatitude;
  double CosLatitude;
  double LongitudeRadians;
};

SpherePoint MakeSpherePoint(double latitude, double longitude);

// True for a latitude within +-90 and a longitude within +-180 degrees, the positions an airport
// record or a simulator may give: false for NaN and for huge values.
constexpr bool IsOnTheGlobe(double latitude, double longitude) {
  return latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
}

// Nautical miles between two positions, about 59.998 per degree of arc. Both forms give the same
// bits for the same positions, so a search that compares prepared points picks what a plain scan
// picks.
double GreatCircleDistance(const SpherePoint& from, const SpherePoint& to);
double GreatCircleDistance(double latitude1, double longitude1, double latitude2, double longitude2);

// Miles per radian of arc: the distance's scale.
double MilesPerRadian();

// The initial true bearing, 0 to below 360 degrees, of the great circle from the first position
// to the second. From a pole every way is south (north pole) or north (south pole).
double TrueBearing(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude);
