#pragma once

#include "capture/PositionStamp.h"
#include "simulator/SimulatorSettings.h"

// Where the aircraft is, for a capture at the moment of its taking.
class PositionSource {
 public:
  // The position line as the settings want it, and the position in degrees and feet when
  // latitude and longitude were read and passed the checks.
  virtual PositionStamp GetPositionStamp(bool latLon, const SimulatorSettings& settings) = 0;

 protected:
  ~PositionSource() = default;
};
