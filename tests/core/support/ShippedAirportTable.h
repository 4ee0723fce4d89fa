#pragma once

#include <string>

// The bytes of src/resources/Airports.txt, the table built into the program.
const std::string& ShippedAirportTableBytes();
