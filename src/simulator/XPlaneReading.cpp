#include "simulator/XPlaneReading.h"

#include <algorithm>
#include <cmath>

#include "position/MotionChecks.h"
#include "simulator/XPlanePackets.h"

namespace {

void TakeOnce(std::optional<double>& slot, std::optional<double> value) {
  if (!slot && value) slot = value;
}

std::string TextOf(std::span<const std::optional<std::uint8_t>> chars) {
  std::string text;
  for (const std::optional<std::uint8_t>& c : chars) {
    if (*c == 0) break;
    text += static_cast<char>(*c);
  }
  return SoundAircraftText(text);
}

}  // namespace

std::string XPlaneElementName(const char* dataref, std::size_t element) {
  return std::string(dataref) + "[" + std::to_string(element) + "]";
}

void RrefCollector::Take(std::span<const std::uint8_t> packet, XPlaneAddress from) {
  if (from.host != simulator_.host) return;
  if (source_ && from.port != source_->port) return;
  const std::optional<std::vector<RrefValue>> values = ParseRrefAnswer(packet);
  if (!values) return;
  const bool answeredBefore = Answered();
  for (const RrefValue& pair : *values) {
    const double value = pair.value;
    if (!std::isfinite(value) || pair.index < firstIndex_) continue;
    const std::uint32_t offset = pair.index - firstIndex_;
    switch (offset) {
      case 0:
        TakeOnce(reading_.altitudeFeet, value);
        break;
      case 1:
        if (std::fabs(value) <= 90.0) TakeOnce(reading_.latitude, value);
        break;
      case 2:
        if (std::fabs(value) <= 180.0) TakeOnce(reading_.longitude, value);
        break;
      case 3:
        TakeOnce(reading_.headingDegrees, SoundDirection(value));
        break;
      case 4:
        TakeOnce(reading_.trackDegrees, SoundDirection(value));
        break;
      case 5:
        TakeOnce(reading_.groundSpeedKnots, SoundGroundSpeed(value * kKnotsPerMetrePerSecond));
        break;
      default:
        if (withAircraft_ && offset >= XPlaneAircraftFirst && offset < XPlaneAircraftFirst + chars_.size() &&
            value >= 0 && value <= 255 && value == std::floor(value)) {
          std::optional<std::uint8_t>& c = chars_[offset - XPlaneAircraftFirst];
          if (!c) c = static_cast<std::uint8_t>(value);
        }
        break;
    }
  }
  // The first sound answer names the source of the whole reading: values from two senders are
  // never mixed, and whoever answered first cannot be overruled from another port.
  if (!answeredBefore && Answered()) source_ = from;
}

bool RrefCollector::AircraftComplete() const {
  return std::all_of(chars_.begin(), chars_.end(), [](const auto& c) { return c.has_value(); });
}

bool RrefCollector::Complete() const {
  return reading_.altitudeFeet && reading_.latitude && reading_.longitude && reading_.headingDegrees &&
         reading_.trackDegrees && reading_.groundSpeedKnots && (!withAircraft_ || AircraftComplete());
}

bool RrefCollector::Answered() const {
  return reading_.altitudeFeet || reading_.latitude || reading_.longitude;
}

PositionReading RrefCollector::Reading() const {
  PositionReading reading = reading_;
  if (withAircraft_ && AircraftComplete()) {
    const std::span<const std::optional<std::uint8_t>> chars(chars_);
    reading.aircraftType = TextOf(chars.first(XPlaneTypeChars));
    reading.tailNumber = TextOf(chars.subspan(XPlaneTypeChars));
  }
  return reading;
}
