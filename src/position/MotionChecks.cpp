#include "position/MotionChecks.h"

#include <cmath>

std::optional<double> SoundDirection(std::optional<double> degrees) {
  if (!degrees || !(*degrees >= -360.0 && *degrees <= 720.0)) return std::nullopt;
  double direction = std::fmod(*degrees, 360.0);
  if (direction < 0) direction += 360.0;
  if (direction >= 360.0) direction = 0.0;  // -1e-17 + 360 rounds to 360
  return direction;
}

std::optional<double> SoundGroundSpeed(std::optional<double> knots) {
  if (!knots || !(*knots >= -0.5 && *knots <= kFastestKnots)) return std::nullopt;
  return *knots < 0 ? 0.0 : *knots;
}

std::string SoundAircraftText(std::string_view text) {
  constexpr std::size_t kLongest = 20;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.size() > kLongest) return {};
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return {};
  return std::string(text);
}

std::string AircraftText(std::string_view type, std::string_view tailNumber) {
  std::string text(type);
  if (!text.empty() && !tailNumber.empty()) text += ' ';
  text += tailNumber;
  return text;
}
