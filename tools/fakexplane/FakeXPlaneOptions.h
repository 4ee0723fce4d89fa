#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/LegRoute.h"

// What the stand-in sends before each sound answer, to see that the program ignores it. Each
// spoiled packet carries values the program must never show (latitude and longitude 0, 0 ft)
// unless the spoiling is the value itself.
enum class Spoil {
  None,
  Header,      // "RREX" instead of "RREF"
  Short,       // "RREF" and one byte, no pair
  Truncated,   // three bytes cut off the last pair
  Oversized,   // the pairs followed by a hundred more of an index nobody asked for
  Index,       // the values under the indexes of the reading before (index - 64)
  NotANumber,  // NaN for every value
  Infinite,    // +inf for every value
  Range,       // latitude 95, longitude -200, the altitude sound
  Address,     // sent from 127.0.0.2
};

struct FakeXPlaneOptions {
  std::uint16_t Port = 49000;
  // Every answer goes out from this port of 127.0.0.1 instead of the listening one (0: any free
  // port), as some X-Plane versions answer.
  std::optional<std::uint16_t> ReplyPort;
  double Latitude = 52.308052;  // Schiphol
  double Longitude = 4.764167;
  double Altitude = 3500;
  // Flies a circuit around the position at this speed (CircuitRoute.h); 0: stands still there,
  // heading 0, track 0, ground speed 0.
  double CircuitKnots = 0;
  // Flies from the position straight (a great circle) to this one at LegKnots, and stands there.
  std::optional<LegEnd> FlyTo;
  double LegKnots = 120;
  std::string AircraftType = "C172";
  std::string TailNumber = "PH-GLM";
  bool Silent = false;       // no sound answer ever (a spoiled one still goes out with --garbage)
  std::uint32_t LateMs = 0;  // the first answer to a subscription comes only this late
  Spoil SpoilMode = Spoil::None;
  std::string LogFile;
  std::string ReadyEvent;
  std::string QuitEvent;
  std::uint32_t LifetimeSeconds = 0;  // 0: until ended
};

// Throws tools::UsageError with a message for the user on a bad command line.
FakeXPlaneOptions ParseFakeXPlaneOptions(const std::vector<std::string>& arguments);

extern const char kFakeXPlaneUsage[];
