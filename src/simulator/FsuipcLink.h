#pragma once

// The FSUIPC link (Microsoft Flight Simulator, Prepar3D, FSX) as a simulator link: one connection
// per reading, altitude and the high words of latitude and longitude turned into feet and degrees.

#include "simulator/IpcClient.h"
#include "simulator/SimulatorLink.h"

class FsuipcLink : public SimulatorLink {
 public:
  std::optional<PositionReading> ReadPosition(std::chrono::milliseconds budget) override;
  void Close() { client_.IpcClose(); }

 private:
  IpcClient client_;
};
