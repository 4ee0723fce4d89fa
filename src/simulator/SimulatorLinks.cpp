#include "simulator/SimulatorLinks.h"

#include <windows.h>

#include "simulator/XPlaneLink.h"

std::optional<PositionReading> SimulatorLinks::ReadPosition(const SimulatorSettings& settings) {
  if (LinkPlan::AskFsuipc(settings.choice)) {
    if (std::optional<PositionReading> reading = fsuipc_.ReadPosition(FsuipcBudget)) return reading;
  }
  if (!plan_.AskXPlane(settings.choice, GetTickCount64())) return std::nullopt;
  XPlaneLink xplane(settings.xplane);
  std::optional<PositionReading> reading = xplane.Read(XPlaneBudget, !xplaneAircraftKnown_);
  plan_.XPlaneAsked(reading.has_value(), GetTickCount64());
  if (!reading) {
    xplaneAircraftKnown_ = false;
    return reading;
  }
  if (!xplaneAircraftKnown_) {
    xplaneType_ = reading->aircraftType;
    xplaneTail_ = reading->tailNumber;
    xplaneAircraftKnown_ = true;
  }
  reading->aircraftType = xplaneType_;
  reading->tailNumber = xplaneTail_;
  return reading;
}
