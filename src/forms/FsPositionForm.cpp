#include "forms/FsPositionForm.h"

#include <windows.h>

#include <cmath>

#include "vcl/Guarded.h"
#include "vcl/Resource.h"

TFsPosition* FsPosition = nullptr;

namespace {

// The numbers behind the texts, for the picture's GPS tags: only with both latitude and longitude.
std::optional<GeoPosition> GeoPositionOf(const PositionReading& sound) {
  if (!sound.latitude || !sound.longitude) return std::nullopt;
  std::optional<std::int32_t> feet;
  if (sound.altitudeFeet) feet = static_cast<std::int32_t>(std::llround(*sound.altitudeFeet));
  return GeoPosition{*sound.latitude, *sound.longitude, feet};
}

}  // namespace

TFsPosition::TFsPosition()
    : vcl::TForm({.className = "TFsPosition",
                  .caption = "Hello FS",
                  .clientWidth = 818,
                  .clientHeight = 61,
                  .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU}) {
  OnClose = [this](vcl::TCloseAction& action) { FormClose(action); };
  // As with any form's creation handler, an error is shown and start-up goes on.
  vcl::Guarded([this] { FormCreate(); });
}

TFsPosition::~TFsPosition() {
  if (FsPosition == this) FsPosition = nullptr;
}

void TFsPosition::FormCreate() {
  airports_ = AirportTable(ParseAirportTable(vcl::ResourceBytes("ICAO", RT_RCDATA)));
}

void TFsPosition::FormClose(vcl::TCloseAction&) {
  simulators_.Close();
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
  const std::optional<PositionReading> reading = simulators_.ReadPosition(settings);
  if (!reading) return {};
  const PositionReading sound = SoundPositionReading(*reading);
  const PositionTexts texts = MakePositionTexts(sound, airports_);
  return {PositionLine(texts.Altitude, texts.Location, texts.Latitude, texts.Longitude, latLon),
          GeoPositionOf(sound)};
}
