#include "settings/Settings.h"

#include "util/RegCodec.h"
#include "util/SnapFolder.h"

Settings DefaultSettings(const std::string& programFolder, const std::string& computerName) {
  Settings settings;
  settings.folder = programFolder;
  if (!computerName.empty()) settings.prefix = computerName;
  return settings;
}

std::optional<int> ParseOverlayTop(std::string_view text) {
  const std::optional<std::int32_t> top = Reg::ParseInt(text);
  if (!top || *top < 0 || *top > 10000) return std::nullopt;
  return *top;
}

CaptureSettings CaptureSettingsFrom(const Settings& settings, const std::string& programFolder) {
  CaptureSettings capture;
  capture.folder = AbsoluteFolder(settings.folder, programFolder);
  capture.prefix = settings.prefix;
  capture.quality = settings.jpgQuality;
  capture.halfSize = settings.halfSize;
  capture.monitorIndex = settings.monitor;
  capture.overlay = settings.overlay;
  capture.overlayTop = settings.overlayTop;
  capture.overlayStyle = settings.overlayStyle;
  capture.positionStyle = settings.positionStyle;
  capture.simulatorLine = settings.simulatorLine;
  capture.latLon = settings.latLon;
  capture.simulator = settings.simulator;
  capture.geotag = settings.geotag;
  capture.recordTrack = settings.recordTrack;
  capture.sounds = settings.sounds;
  return capture;
}
