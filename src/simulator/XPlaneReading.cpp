#include "simulator/XPlaneReading.h"

#include <cmath>

#include "simulator/XPlanePackets.h"

void RrefCollector::Take(std::span<const std::uint8_t> packet, XPlaneAddress from) {
  if (from.host != simulator_.host) return;
  if (source_ && from.port != source_->port) return;
  const std::optional<std::vector<RrefValue>> values = ParseRrefAnswer(packet);
  if (!values) return;
  const bool answeredBefore = Answered();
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
  // The first sound answer names the source of the whole reading: values from two senders are
  // never mixed, and whoever answered first cannot be overruled from another port.
  if (!answeredBefore && Answered()) source_ = from;
}

bool RrefCollector::Complete() const {
  return reading_.altitudeFeet && reading_.latitude && reading_.longitude;
}

bool RrefCollector::Answered() const {
  return reading_.altitudeFeet || reading_.latitude || reading_.longitude;
}
