#pragma once

// What one reading of a simulator link gives, whichever simulator answered: each value that came
// in sound, in the units the position line is made from.

#include <optional>

struct PositionReading {
  std::optional<double> altitudeFeet;  // the pilot's altimeter
  std::optional<double> latitude;      // degrees, north positive
  std::optional<double> longitude;     // degrees, east positive
};
