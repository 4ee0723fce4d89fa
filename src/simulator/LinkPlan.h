#pragma once

// Which links a capture asks, in order, and the rest given to an X-Plane that did not answer.
//
// Windows reports a loopback port with nothing listening at once, but Wine, and any X-Plane on a
// computer that is off, cost the whole wait. So in Automatic mode an X-Plane that did not answer
// is not asked again for a minute: a desktop without any simulator pays the wait at most once a
// minute. Chosen explicitly, X-Plane is asked at every capture.

#include <cstdint>
#include <optional>

#include "simulator/SimulatorSettings.h"

class LinkPlan {
 public:
  static constexpr std::uint64_t XPlaneRestMs = 60000;

  static bool AskFsuipc(SimulatorChoice choice) { return choice != SimulatorChoice::XPlane; }
  // nowMs: a steady clock in milliseconds.
  bool AskXPlane(SimulatorChoice choice, std::uint64_t nowMs) const;
  void XPlaneAsked(bool answered, std::uint64_t nowMs);

 private:
  std::optional<std::uint64_t> silentAt_;
};
