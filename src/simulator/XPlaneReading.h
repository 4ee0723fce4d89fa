#pragma once

// One reading from X-Plane: the three datarefs asked for under three indexes of ours, and the
// values that come back for them. Everything X-Plane sends is checked here; what is not sound is
// left out, so that a later packet may still bring the value.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "position/PositionReading.h"
#include "simulator/SimulatorSettings.h"

// The datarefs of a reading, in index order from the reading's first index.
struct XPlaneDataref {
  const char* name;
};
inline constexpr std::array<XPlaneDataref, 3> XPlanePositionDatarefs = {{
    {"sim/cockpit2/gauges/indicators/altitude_ft_pilot"},  // feet, the pilot's altimeter
    {"sim/flightmodel/position/latitude"},                 // degrees
    {"sim/flightmodel/position/longitude"},                // degrees
}};

class RrefCollector {
 public:
  // The reading asks under firstIndex, firstIndex + 1 and firstIndex + 2. Each reading takes
  // indexes of its own, so that an answer to an earlier one is never taken for it.
  RrefCollector(XPlaneAddress simulator, std::uint32_t firstIndex)
      : simulator_(simulator), firstIndex_(firstIndex) {}

  std::uint32_t IndexOf(std::size_t dataref) const {
    return firstIndex_ + static_cast<std::uint32_t>(dataref);
  }

  // One datagram and where it came from. Only what comes from X-Plane's address is taken, at
  // first from whichever port it sends (versions differ: the port it receives on, or another);
  // once a sound answer has come, only from that answer's port. Ignored are packets that are not
  // answers, indexes not of this reading, values that are not finite, latitudes beyond 90 and
  // longitudes beyond 180 degrees. A value once taken stays.
  void Take(std::span<const std::uint8_t> packet, XPlaneAddress from);

  bool Complete() const;
  // Something sound came back: X-Plane is there.
  bool Answered() const;
  const PositionReading& Reading() const { return reading_; }

 private:
  XPlaneAddress simulator_;
  std::uint32_t firstIndex_;
  PositionReading reading_;
  // Where the first sound answer came from.
  std::optional<XPlaneAddress> source_;
};
