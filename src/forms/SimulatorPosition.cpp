/*
 * Reads altitude, latitude and longitude in one simulator session, each in its own batch, so a
 * failed batch empties only its own value.
 */
#include "forms/SimulatorPosition.h"

std::uint32_t SimulatorOpenResult = IpcOk;

namespace {

constexpr std::uint32_t kAltitudeOffset = 0x3324;
constexpr std::uint32_t kLatitudeOffset = 0x560;
constexpr std::uint32_t kLongitudeOffset = 0x568;

// Both words of a 64-bit value in one batch; only the high word is kept.
std::optional<std::int32_t> ReadHighWord(IpcClient& client, std::uint32_t offset) {
  std::uint32_t low = 0;
  std::int32_t high = 0;
  std::uint32_t result = IpcOk;
  // The high word lies four bytes above the low one: for latitude, 0x560 + 4 = 0x564.
  if (client.IpcRead(offset, 4, &low, result) && client.IpcRead(offset + 4, 4, &high, result) &&
      client.IpcProcess(result))
    return high;
  return std::nullopt;
}

}  // namespace

bool ReadSimulatorPosition(IpcClient& client, std::optional<std::int32_t>& altitude,
                           std::optional<std::int32_t>& latitudeHigh,
                           std::optional<std::int32_t>& longitudeHigh) {
  // Cleared before the open, so the early return leaves no values from a previous call.
  altitude.reset();
  latitudeHigh.reset();
  longitudeHigh.reset();
  if (!client.IpcOpen(0, SimulatorOpenResult) || SimulatorOpenResult != IpcOk) return false;

  std::int32_t feet = 0;
  std::uint32_t result = IpcOk;
  if (client.IpcRead(kAltitudeOffset, 4, &feet, result) && client.IpcProcess(result)) altitude = feet;
  latitudeHigh = ReadHighWord(client, kLatitudeOffset);
  longitudeHigh = ReadHighWord(client, kLongitudeOffset);

  // Reached even when batches failed, so true only means that the open succeeded.
  client.IpcClose();
  return true;
}
