#pragma once

// What one reading of a simulator link gives, whichever simulator answered: each value that came
// in sound, in the units the position line is made from.

#include <chrono>
#include <optional>

struct PositionReading {
  std::optional<double> altitudeFeet;  // the pilot's altimeter
  std::optional<double> latitude;      // degrees, north positive
  std::optional<double> longitude;     // degrees, east positive
};

// A simulator link: one reading within one time budget, nothing when the simulator could not be
// reached. The link hides how it waits; it never waits past the budget by more than a system call.
class SimulatorLink {
 public:
  virtual ~SimulatorLink() = default;
  virtual std::optional<PositionReading> ReadPosition(std::chrono::milliseconds budget) = 0;
};
