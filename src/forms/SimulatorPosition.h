#pragma once

// One reading of the aircraft's position through the simulator link: open, three batches
// (altitude; latitude low and high word; longitude low and high word), close.

#include <cstdint>
#include <optional>

#include "forms/IpcClient.h"

// The code of the latest open made by ReadSimulatorPosition, shared by the whole process.
extern std::uint32_t SimulatorOpenResult;

// Returns false when the simulator could not be reached; then every value is empty. Otherwise
// true, with each value that could be read: the altitude in feet and the signed high words of
// the 64-bit latitude and longitude.
bool ReadSimulatorPosition(IpcClient& client, std::optional<std::int32_t>& altitude,
                           std::optional<std::int32_t>& latitudeHigh,
                           std::optional<std::int32_t>& longitudeHigh);
