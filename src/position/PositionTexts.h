#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "position/AirportTable.h"
#include "position/GreatCircle.h"
#include "position/PositionReading.h"

// The texts that tell where the simulated aircraft is: altitude, nearest airport, latitude and
// longitude. Everything here is plain arithmetic and formatting; the simulator reads are the
// position form's business.

// "FL123" from 10000 feet up (hundreds of feet, remainder dropped), else "9999ft", "-20ft".
std::string AltitudeText(std::int32_t feet);

// Degrees and minutes: "N52* 27.00", "S35* 59.62", "E4* 36.00", "W125* 43.71"; the asterisk
// stands for the degree sign. Zero counts as south and west.
std::string LatitudeText(double degrees);
std::string LongitudeText(double degrees);

// "north", "northeast", ... for a compass bearing of 0 to 360 degrees. A bearing on a border
// takes the sector counter-clockwise from it (22.5 is north, 292.5 west), except 337.5: north.
std::string CompassWord(double bearing);

struct NearestAirport {
  std::string Icao;  // empty when the table is empty
  std::string Name;
  double Distance;        // nautical miles from the airport to the aircraft; -1 without airport
  std::string Direction;  // where the aircraft lies as seen from the airport; empty right above it
};

// The record nearest to the aircraft on the globe, by great-circle distance (over the poles and
// across the 180 degree meridian alike); on equal distances the earlier record wins. The
// direction follows the true bearing from the airport to the aircraft.
NearestAirport FindNearestAirport(const AirportTable& airports, double latitude, double longitude);

// "10.4nm northwest of EHAM Schiphol"; within 1.5 nm just "EHAM Schiphol"; empty without airport.
std::string LocationText(const NearestAirport& nearest);

// The line drawn on a screenshot: altitude and location joined by ", ", then, when latLonOn,
// latitude and longitude (after ", " when something precedes them).
std::string PositionLine(const std::string& altitude, const std::string& location,
                         const std::string& latitude, const std::string& longitude, bool latLonOn);

struct PositionTexts {
  std::string Altitude;
  std::string Location;
  std::string Latitude;
  std::string Longitude;
};

// The reading without the values that put the aircraft off the globe or are no number at all:
// such a value was not read right and counts as unread, for the texts and the GPS tags alike.
PositionReading SoundPositionReading(const PositionReading& reading);

// The four texts from one reading of either simulator: a value that is missing, not a number or
// off the globe leaves its text empty, and the location needs both latitude and longitude and an
// airport. The altitude is rounded to whole feet.
PositionTexts MakePositionTexts(const PositionReading& reading, const AirportTable& airports);

// Where a picture was taken, for the status bar: "N52* 27.00 E4* 36.00, FL123", without the
// altitude when it is not known.
std::string PlaceText(double latitude, double longitude, std::optional<std::int32_t> feet);
