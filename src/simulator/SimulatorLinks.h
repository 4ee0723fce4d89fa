#pragma once

// The links the capture may ask for the aircraft's position, as the settings choose them:
// FSUIPC, X-Plane, or in Automatic mode FSUIPC first and then X-Plane, an X-Plane that did not
// answer left alone for a minute. X-Plane's aircraft type and tail number are asked once per
// connection (the readings from its first answer to the first that finds it silent), with the
// position of that first reading, and given with every reading of the connection.

#include <chrono>
#include <optional>
#include <string>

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
  // X-Plane's aircraft, once this connection told it.
  bool xplaneAircraftKnown_ = false;
  std::string xplaneType_;
  std::string xplaneTail_;
};
