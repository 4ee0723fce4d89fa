#include "forms/TakenAtStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "imaging/ExifGpsReader.h"
#include "position/PositionTexts.h"

std::string TakenAtText(const std::string& path) {
  const std::optional<GpsFix> fix = ReadJpegFileGps(path);
  if (!fix) return {};
  std::optional<std::int32_t> feet;
  if (fix->altitudeMetres)
    feet =
        static_cast<std::int32_t>(std::clamp(std::round(*fix->altitudeMetres / kMetresPerFoot), -2e9, 2e9));
  return ", taken at " + PlaceText(fix->latitude, fix->longitude, feet);
}

void TakenAtStatus::Show(const std::string& text, const std::string& path) {
  status_.SetPanelText(text);
  shown_ = text;
  reading_.Start([path](const std::atomic<bool>&) { return TakenAtText(path); });
}

void TakenAtStatus::Read() {
  std::string takenAt;
  if (!reading_.Take(takenAt) || takenAt.empty() || status_.PanelText() != shown_) return;
  status_.SetPanelText(shown_ + takenAt);
}
