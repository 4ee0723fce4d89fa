#include "forms/FsPositionForm.h"

#include <windows.h>

#include "simulator/SimulatorPosition.h"
#include "vcl/Guarded.h"
#include "vcl/Resource.h"

TFsPosition* FsPosition = nullptr;

namespace {

// The numbers behind the texts, from the link's units: degrees from the words FSUIPC gives,
// with the same checks the texts make; the altitude is in feet already.
std::optional<GeoPosition> GeoPositionOf(const SimulatorReading& reading) {
  const std::optional<double> latitude = CheckedLatitude(reading.latitudeHigh);
  const std::optional<double> longitude = CheckedLongitude(reading.longitudeHigh);
  if (!latitude || !longitude) return std::nullopt;
  return GeoPosition{*latitude, *longitude, reading.altitude};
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
  simulator_.IpcClose();
}

void TFsPosition::Timer1Timer() {
  const PositionTexts texts = GetPositionTexts().value_or(PositionTexts{});
  AltitudeLab.SetText(texts.Altitude);
  LocationLab.SetText(texts.Location);
  LatitudeLab.SetText(texts.Latitude);
  LongitudeLab.SetText(texts.Longitude);
}

std::optional<PositionTexts> TFsPosition::GetPositionTexts() {
  const SimulatorReading reading = ReadSimulatorPosition(simulator_);
  if (!reading.Reached()) return std::nullopt;
  return MakePositionTexts(reading.altitude, reading.latitudeHigh, reading.longitudeHigh, airports_);
}

PositionStamp TFsPosition::GetPositionStamp(bool latLon) {
  const SimulatorReading reading = ReadSimulatorPosition(simulator_);
  if (!reading.Reached()) return {};
  const PositionTexts texts =
      MakePositionTexts(reading.altitude, reading.latitudeHigh, reading.longitudeHigh, airports_);
  return {PositionLine(texts.Altitude, texts.Location, texts.Latitude, texts.Longitude, latLon),
          GeoPositionOf(reading)};
}
