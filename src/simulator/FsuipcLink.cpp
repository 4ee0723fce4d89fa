#include "simulator/FsuipcLink.h"

#include "simulator/FsuipcUnits.h"
#include "simulator/SimulatorPosition.h"

std::optional<PositionReading> FsuipcLink::ReadPosition(std::chrono::milliseconds budget) {
  client_.SetBudget(static_cast<ULONGLONG>(budget.count()));
  const SimulatorReading reading = ReadSimulatorPosition(client_);
  if (!reading.Reached()) return std::nullopt;
  return FsuipcPositionReading(reading.altitude, reading.latitudeHigh, reading.longitudeHigh);
}
