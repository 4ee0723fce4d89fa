#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "imaging/ExifBlock.h"

// Where the aircraft is, in plain numbers: degrees north and east, feet above sea level.
struct GeoPosition {
  double latitude = 0;
  double longitude = 0;
  std::optional<std::int32_t> altitudeFeet;  // empty when the altitude could not be read
};

// What a capture gets from the simulator: the line to draw, and the position for the picture's
// GPS tags, which is there only when the simulator gave latitude and longitude and both passed
// the link's checks.
struct PositionStamp {
  std::string line;
  std::optional<GeoPosition> position;
  // With the position: how the aircraft moved, as the simulator or the track's fix of that
  // moment told it, and its type and tail number ("B738 PH-BXA"; empty when not known), all of
  // it past the link's checks.
  GpsMotion motion;
  std::string aircraft;
};
