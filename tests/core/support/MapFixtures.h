#pragma once

// What the tests of the map (snap_map, flight_map, kmz_archive) share.

#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/ExifGpsReader.h"
#include "position/AirportTable.h"

// The airport table built into the program, parsed once.
const AirportTable& ShippedAirports();

// A snapshot's EXIF facts as the capture writes them: taken at utc (seconds since 1970, UTC) at
// the latitude, near Schiphol, 300 m up, by "B738 PH-BXA".
ExifSnapFacts SnapFactsAt(std::int64_t utc, double latitude);

// How many times what occurs in text.
std::size_t Count(const std::string& text, const std::string& what);

#ifndef _WIN32
// What a command of the build machine writes to its standard output.
std::string CommandOutput(const std::string& command);
#endif
