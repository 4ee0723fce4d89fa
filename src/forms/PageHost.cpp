#include "forms/PageHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "imaging/ExifGpsReader.h"
#include "position/PositionTexts.h"
#include "vcl/Clipboard.h"

namespace {

// ", taken at N52* 27.00 E4* 36.00, FL123" for a picture with a position in its GPS tags.
std::string TakenAtText(const std::string& path) {
  const std::optional<GpsFix> fix = ReadJpegFileGps(path);
  if (!fix) return {};
  std::optional<std::int32_t> feet;
  if (fix->altitudeMetres)
    feet =
        static_cast<std::int32_t>(std::clamp(std::round(*fix->altitudeMetres / kMetresPerFoot), -2e9, 2e9));
  return ", taken at " + PlaceText(fix->latitude, fix->longitude, feet);
}

}  // namespace

void CopyFileNameToClipboard(const PageHost& host, const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  vcl::SetClipboardText(host.Owner(), quoted);
  host.SetStatus("Filename copied to clipboard: " + quoted + TakenAtText(path));
}

void ShowActualSize(const PageHost& host, const std::string& path) {
  host.showActualSize(path);
}
