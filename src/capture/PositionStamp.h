#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
};
