#pragma once

#include <chrono>
#include <optional>

#include "position/PositionReading.h"

// A simulator link: one reading within one time budget, nothing when the simulator could not be
// reached. The link hides how it waits; it never waits past the budget by more than a system call.
class SimulatorLink {
 public:
  virtual ~SimulatorLink() = default;
  virtual std::optional<PositionReading> ReadPosition(std::chrono::milliseconds budget) = 0;
};
