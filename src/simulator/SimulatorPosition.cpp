#include "simulator/SimulatorPosition.h"

namespace {

constexpr std::uint32_t kAltitudeOffset = 0x3324;
constexpr std::uint32_t kLatitudeOffset = 0x560;
constexpr std::uint32_t kLongitudeOffset = 0x568;

// Both words of a 64-bit value in one batch; only the high word is kept.
std::optional<std::int32_t> ReadHighWord(IpcClient& client, std::uint32_t offset) {
  std::uint32_t low = 0;
  std::int32_t high = 0;
  std::uint32_t result = IpcOk;
  if (client.IpcRead(offset, 4, &low, result) && client.IpcRead(offset + 4, 4, &high, result) &&
      client.IpcProcess(result))
    return high;
  return std::nullopt;
}

}  // namespace

SimulatorReading ReadSimulatorPosition(IpcClient& client) {
  SimulatorReading reading;
  if (!client.IpcOpen(0, reading.openResult) || reading.openResult != IpcOk) {
    if (reading.openResult == IpcOk) reading.openResult = IpcNoSimulator;
    return reading;
  }
  std::int32_t feet = 0;
  std::uint32_t result = IpcOk;
  if (client.IpcRead(kAltitudeOffset, 4, &feet, result) && client.IpcProcess(result)) reading.altitude = feet;
  reading.latitudeHigh = ReadHighWord(client, kLatitudeOffset);
  reading.longitudeHigh = ReadHighWord(client, kLongitudeOffset);
  client.IpcClose();
  return reading;
}
