#include "simulator/SimulatorLinks.h"

#include <windows.h>

#include "simulator/XPlaneLink.h"

std::optional<PositionReading> SimulatorLinks::ReadPosition(const SimulatorSettings& settings) {
  if (LinkPlan::AskFsuipc(settings.choice)) {
    if (std::optional<PositionReading> reading = fsuipc_.ReadPosition(FsuipcBudget)) return reading;
  }
  if (!plan_.AskXPlane(settings.choice, GetTickCount64())) return std::nullopt;
  XPlaneLink xplane(settings.xplane);
  std::optional<PositionReading> reading = xplane.ReadPosition(XPlaneBudget);
  plan_.XPlaneAsked(reading.has_value(), GetTickCount64());
  return reading;
}
