#include "simulator/XPlaneReading.h"

#include <cmath>

#include "simulator/XPlanePackets.h"

void RrefCollector::Take(std::span<const std::uint8_t> packet, XPlaneAddress from) {
  if (from.host != simulator_.host) return;  // from any port: X-Plane versions answer from different ones
  const std::optional<std::vector<RrefValue>> values = ParseRrefAnswer(packet);
  if (!values) return;
  for (const RrefValue& pair : *values) {
    const double value = pair.value;
    if (!std::isfinite(value)) continue;
    if (pair.index == IndexOf(0)) {
      if (!reading_.altitudeFeet) reading_.altitudeFeet = value;
    } else if (pair.index == IndexOf(1)) {
      if (!reading_.latitude && std::fabs(value) <= 90.0) reading_.latitude = value;
    } else if (pair.index == IndexOf(2)) {
      if (!reading_.longitude && std::fabs(value) <= 180.0) reading_.longitude = value;
    }
  }
}

bool RrefCollector::Complete() const {
  return reading_.altitudeFeet && reading_.latitude && reading_.longitude;
}

bool RrefCollector::Answered() const {
  return reading_.altitudeFeet || reading_.latitude || reading_.longitude;
}
