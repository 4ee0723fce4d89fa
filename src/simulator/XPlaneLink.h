#pragma once

// The X-Plane link: X-Plane's own UDP interface (X-Plane 10, 11, 12), nothing installed in the
// simulator. A reading asks for the position's datarefs on a fresh socket, waits for their values
// within its budget, and ends the subscriptions (frequency 0) before it returns, whatever came
// back, so that X-Plane never goes on sending to a closed port.

#include "simulator/SimulatorLink.h"
#include "simulator/SimulatorSettings.h"

class XPlaneLink : public SimulatorLink {
 public:
  // Times per second X-Plane is asked to send; the first answer comes within one period.
  static constexpr std::uint32_t AnswerFrequency = 20;

  explicit XPlaneLink(XPlaneAddress simulator) : simulator_(simulator) {}

  // Nothing when no sound value came back in time: X-Plane not running, silent, unreachable.
  std::optional<PositionReading> ReadPosition(std::chrono::milliseconds budget) override;
  // The same, asking for the aircraft's type and tail number too.
  std::optional<PositionReading> Read(std::chrono::milliseconds budget, bool withAircraft);

 private:
  XPlaneAddress simulator_;
};
