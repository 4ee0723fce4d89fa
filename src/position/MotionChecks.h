#pragma once

// The checks a simulator's motion values and aircraft names pass before anything is made of
// them: a heading of 1e30, a NaN speed or a tail number of control characters is no value.

#include <optional>
#include <string>
#include <string_view>

// Faster than anything a simulator flies on purpose (an SR-71 does some 1,900 knots): a move
// faster than this between two fixes is a new situation loaded, not a flight.
inline constexpr double kFastestKnots = 2500.0;

inline constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;

// A direction of -360 to 720 degrees brought into 0 to below 360; nothing for anything else.
std::optional<double> SoundDirection(std::optional<double> degrees);

// A ground speed of 0 up to kFastestKnots; a hair below 0 (rounding) counts as 0.
std::optional<double> SoundGroundSpeed(std::optional<double> knots);

// An aircraft's type or tail number as it may stand in a tag or a map: printable ASCII, blanks
// around it dropped, at most 20 characters; empty when it holds anything else.
std::string SoundAircraftText(std::string_view text);

// "B738 PH-BXA", "B738", "PH-BXA", or empty.
std::string AircraftText(std::string_view type, std::string_view tailNumber);
