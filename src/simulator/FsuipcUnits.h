#pragma once

// The FSUIPC link's own units turned into a position reading: the altitude in feet and the high
// words of the 64-bit latitude and longitude.

#include <cstdint>
#include <optional>

#include "position/AirportTable.h"
#include "position/PositionReading.h"
#include "position/PositionTexts.h"

// Degrees from the high word of the simulator's 64-bit latitude and longitude.
double LatitudeFromHighWord(std::int32_t high);
double LongitudeFromHighWord(std::int32_t high);

// The reading the FSUIPC words stand for.
PositionReading FsuipcPositionReading(std::optional<std::int32_t> altitude,
                                      std::optional<std::int32_t> latitudeHigh,
                                      std::optional<std::int32_t> longitudeHigh);

// The position texts from the FSUIPC words, as MakePositionTexts makes them from a reading.
PositionTexts MakePositionTexts(std::optional<std::int32_t> altitude,
                                std::optional<std::int32_t> latitudeHigh,
                                std::optional<std::int32_t> longitudeHigh, const AirportTable& airports);
