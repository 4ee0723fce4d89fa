#pragma once

// One reading from X-Plane: the datarefs asked for under indexes of ours, and the values that
// come back for them. Everything X-Plane sends is checked here; what is not sound is left out,
// so that a later packet may still bring the value.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "position/PositionReading.h"
#include "simulator/SimulatorSettings.h"

// The datarefs of a reading, in index order from the reading's first index.
struct XPlaneDataref {
  const char* name;
};
inline constexpr std::array<XPlaneDataref, 6> XPlanePositionDatarefs = {{
    {"sim/cockpit2/gauges/indicators/altitude_ft_pilot"},  // feet, the pilot's altimeter
    {"sim/flightmodel/position/latitude"},                 // degrees
    {"sim/flightmodel/position/longitude"},                // degrees
    {"sim/flightmodel/position/true_psi"},                 // true heading, degrees
    {"sim/flightmodel/position/hpath"},                    // true track, degrees
    {"sim/flightmodel/position/groundspeed"},              // metres per second
}};

// The aircraft's ICAO type and tail number: byte arrays, asked for one element (one character)
// an index, as many characters as a type designator or a registration can have.
inline constexpr const char* XPlaneTypeDataref = "sim/aircraft/view/acf_ICAO";
inline constexpr const char* XPlaneTailDataref = "sim/aircraft/view/acf_tailnum";
inline constexpr std::size_t XPlaneTypeChars = 8;
inline constexpr std::size_t XPlaneTailChars = 16;
// Where the characters' indexes start, counted from the reading's first index.
inline constexpr std::size_t XPlaneAircraftFirst = 8;
// The indexes a reading takes: its own block, so that no answer to another reading fits it.
inline constexpr std::uint32_t XPlaneIndexesPerReading = 64;

// "sim/aircraft/view/acf_ICAO[3]".
std::string XPlaneElementName(const char* dataref, std::size_t element);

class RrefCollector {
 public:
  // The reading asks under firstIndex and the indexes after it, the aircraft's characters too
  // when withAircraft is set. Each reading takes a block of indexes of its own.
  RrefCollector(XPlaneAddress simulator, std::uint32_t firstIndex, bool withAircraft = false)
      : simulator_(simulator), firstIndex_(firstIndex), withAircraft_(withAircraft) {}

  std::uint32_t IndexOf(std::size_t dataref) const {
    return firstIndex_ + static_cast<std::uint32_t>(dataref);
  }
  std::uint32_t TypeCharIndex(std::size_t c) const { return IndexOf(XPlaneAircraftFirst + c); }
  std::uint32_t TailCharIndex(std::size_t c) const {
    return IndexOf(XPlaneAircraftFirst + XPlaneTypeChars + c);
  }

  // One datagram and where it came from. Only what comes from X-Plane's address is taken, at
  // first from whichever port it sends (versions differ: the port it receives on, or another);
  // once a sound answer has come, only from that answer's port. Ignored are packets that are not
  // answers, indexes not of this reading, values that are not finite, latitudes beyond 90 and
  // longitudes beyond 180 degrees, directions and speeds out of range, characters that are no
  // byte. A value once taken stays.
  void Take(std::span<const std::uint8_t> packet, XPlaneAddress from);

  // Every value asked for came.
  bool Complete() const;
  // Something sound of the position came back: X-Plane is there.
  bool Answered() const;
  bool AircraftComplete() const;
  // The reading; the aircraft's texts only once all their characters came, each up to its first
  // zero and only when printable.
  PositionReading Reading() const;

 private:
  XPlaneAddress simulator_;
  std::uint32_t firstIndex_;
  bool withAircraft_;
  PositionReading reading_;
  std::array<std::optional<std::uint8_t>, XPlaneTypeChars + XPlaneTailChars> chars_;
  // Where the first sound answer came from.
  std::optional<XPlaneAddress> source_;
};
