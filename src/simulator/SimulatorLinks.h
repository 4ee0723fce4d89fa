#pragma once

// The links the capture may ask for the aircraft's position, as the settings choose them:
// FSUIPC, X-Plane, or in Automatic mode FSUIPC first and then X-Plane, an X-Plane that did not
// answer left alone for a minute.

#include <chrono>
#include <optional>

#include "simulator/FsuipcLink.h"
#include "simulator/LinkPlan.h"
#include "simulator/SimulatorLink.h"
#include "simulator/SimulatorSettings.h"

class SimulatorLinks {
 public:
  static constexpr std::chrono::milliseconds FsuipcBudget{IpcClient::DefaultBudgetMs};
  // X-Plane answers within one period of the asked frequency (50 ms); the rest is room for a busy
  // computer, so that a silent X-Plane costs a capture less than 0.3 s all told.
  static constexpr std::chrono::milliseconds XPlaneBudget{200};

  // Nothing when no chosen simulator could be reached.
  std::optional<PositionReading> ReadPosition(const SimulatorSettings& settings);
  void Close() { fsuipc_.Close(); }

 private:
  FsuipcLink fsuipc_;
  LinkPlan plan_;
};
