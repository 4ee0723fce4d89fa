#pragma once

// What one reading of a simulator link gives, whichever simulator answered: each value that came
// in sound, in the units the position line is made from.

#include <optional>
#include <string>

struct PositionReading {
  std::optional<double> altitudeFeet;  // the pilot's altimeter
  std::optional<double> latitude;      // degrees, north positive
  std::optional<double> longitude;     // degrees, east positive
  // Where the simulator tells them (X-Plane); FSUIPC's readings leave them empty.
  std::optional<double> headingDegrees;    // true heading: where the nose points
  std::optional<double> trackDegrees;      // true track: where the aircraft moves
  std::optional<double> groundSpeedKnots;  // over the ground
  // The aircraft, as the simulator names it: ICAO type designator and tail number; empty unknown.
  std::string aircraftType;
  std::string tailNumber;
};
