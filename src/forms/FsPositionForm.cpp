#include "forms/FsPositionForm.h"

#include <windows.h>

#include <cmath>

#include "position/MotionChecks.h"
#include "vcl/Guarded.h"
#include "vcl/Resource.h"

TFsPosition* FsPosition = nullptr;

namespace {

// How far from the moment of taking the track's fix may be.
constexpr std::int64_t kTrackFixSeconds = 2;

// The numbers behind the texts, for the picture's GPS tags: only with both latitude and longitude.
std::optional<GeoPosition> GeoPositionOf(const PositionReading& sound) {
  if (!sound.latitude || !sound.longitude) return std::nullopt;
  std::optional<std::int32_t> feet;
  if (sound.altitudeFeet) feet = static_cast<std::int32_t>(std::llround(*sound.altitudeFeet));
  return GeoPosition{*sound.latitude, *sound.longitude, feet};
}

// A value the capture's own reading lacks, from the track's fix of the moment.
void FillIn(std::optional<double>& value, const std::optional<double>& fromTrack) {
  if (!value) value = fromTrack;
}

}  // namespace

TFsPosition::TFsPosition()
    : vcl::TForm({.className = "TFsPosition",
                  .caption = "Hello FS",
                  .clientWidth = 818,
                  .clientHeight = 61,
                  .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU}) {
  OnClose = [this](vcl::TCloseAction& action) { FormClose(action); };
  RecordTim.OnTimer = [this] { RecordTimTimer(); };
  // As with any form's creation handler, an error is shown and start-up goes on.
  vcl::Guarded([this] { FormCreate(); });
}

TFsPosition::~TFsPosition() {
  if (FsPosition == this) FsPosition = nullptr;
}

void TFsPosition::FormCreate() {
  airports_ = AirportTable(ParseAirportTable(vcl::ResourceBytes("ICAO", RT_RCDATA)));
  RecordTimTimer();
  RecordTim.SetEnabled(true);
}

void TFsPosition::FormClose(vcl::TCloseAction&) {
  simulators_.Close();
  RecordTim.SetEnabled(false);
  recorder_.Configure({});
}

void TFsPosition::RecordTimTimer() {
  if (!settingsHost_) return;
  const CaptureSettings settings = settingsHost_->CurrentCaptureSettings();
  recorder_.Configure({settings.simulatorLine && settings.recordTrack, settings.folder, settings.simulator});
}

void TFsPosition::Timer1Timer() {
  const PositionTexts texts = GetPositionTexts().value_or(PositionTexts{});
  AltitudeLab.SetText(texts.Altitude);
  LocationLab.SetText(texts.Location);
  LatitudeLab.SetText(texts.Latitude);
  LongitudeLab.SetText(texts.Longitude);
}

std::optional<PositionTexts> TFsPosition::GetPositionTexts(const SimulatorSettings& settings) {
  const std::optional<PositionReading> reading = simulators_.ReadPosition(settings);
  if (!reading) return std::nullopt;
  return MakePositionTexts(*reading, airports_);
}

PositionStamp TFsPosition::GetPositionStamp(bool latLon, const SimulatorSettings& settings) {
  std::optional<PositionReading> reading;
  {
    const TrackRecorder::CaptureReading first(recorder_);
    reading = simulators_.ReadPosition(settings);
  }
  if (!reading) return {};
  const PositionReading sound = SoundPositionReading(*reading);
  const PositionTexts texts = MakePositionTexts(sound, airports_);
  PositionStamp stamp{PositionLine(texts.Altitude, texts.Location, texts.Latitude, texts.Longitude, latLon),
                      GeoPositionOf(sound),
                      {},
                      {}};
  stamp.motion = {sound.headingDegrees, sound.trackDegrees, sound.groundSpeedKnots};
  // FSUIPC tells no track or speed: the track's fix of this moment has them, derived.
  if (const std::optional<TrackFix> fix = recorder_.FixNear(UtcSecondsNow(), kTrackFixSeconds)) {
    FillIn(stamp.motion.headingDegrees, fix->headingDegrees);
    FillIn(stamp.motion.trackDegrees, fix->trackDegrees);
    FillIn(stamp.motion.groundSpeedKnots, fix->groundSpeedKnots);
  }
  stamp.aircraft = AircraftText(sound.aircraftType, sound.tailNumber);
  return stamp;
}
