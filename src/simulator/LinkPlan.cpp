#include "simulator/LinkPlan.h"

bool LinkPlan::AskXPlane(SimulatorChoice choice, std::uint64_t nowMs) const {
  switch (choice) {
    case SimulatorChoice::Fsuipc:
      return false;
    case SimulatorChoice::XPlane:
      return true;
    case SimulatorChoice::Automatic:
      break;
  }
  return !silentAt_ || nowMs - *silentAt_ >= XPlaneRestMs || nowMs < *silentAt_;
}

void LinkPlan::XPlaneAsked(bool answered, std::uint64_t nowMs) {
  if (answered)
    silentAt_.reset();
  else
    silentAt_ = nowMs;
}
