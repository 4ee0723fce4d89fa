#pragma once

// One reading of the aircraft's position through the simulator link: open, three batches
// (altitude; latitude low and high word; longitude low and high word), close.

#include <cstdint>
#include <optional>

#include "simulator/IpcClient.h"

struct SimulatorReading {
  std::uint32_t openResult = IpcOk;  // the code of the open: IpcOk, or why it failed
  // Each value that could be read: the altitude in feet and the signed high words of the
  // 64-bit latitude and longitude. All empty when the open failed.
  std::optional<std::int32_t> altitude;
  std::optional<std::int32_t> latitudeHigh;
  std::optional<std::int32_t> longitudeHigh;

  bool Reached() const { return openResult == IpcOk; }
};

SimulatorReading ReadSimulatorPosition(IpcClient& client);
