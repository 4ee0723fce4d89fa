#include "forms/FsPositionForm.h"

#include <windows.h>

#include "forms/PositionTexts.h"
#include "forms/SimulatorPosition.h"
#include "vcl/Application.h"
#include "vcl/Resource.h"

TFsPosition* FsPosition = nullptr;

TFsPosition::TFsPosition()
    : vcl::TForm({.className = "TFsPosition",
                  .caption = "Hello FS",
                  .clientWidth = 818,
                  .clientHeight = 61,
                  .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU}) {
  OnClose = [this](vcl::TCloseAction& action) { FormClose(action); };
  // As with any form's creation handler, an error is shown and start-up goes on.
  try {
    FormCreate();
  } catch (const std::exception& error) {
    vcl::Application().ShowException(error);
  }
}

TFsPosition::~TFsPosition() {
  if (FsPosition == this) FsPosition = nullptr;
}

void TFsPosition::FormCreate() {
  Airports = AirportTable(ParseAirportTable(vcl::ResourceBytes("ICAO", RT_RCDATA)));
}

void TFsPosition::FormClose(vcl::TCloseAction&) {
  IpcClose();
}

void TFsPosition::Timer1Timer() {
  std::string altitude, location, latitude, longitude;
  GetPositionTexts(altitude, location, latitude, longitude);
  AltitudeLab.SetText(altitude);
  LocationLab.SetText(location);
  LatitudeLab.SetText(latitude);
  LongitudeLab.SetText(longitude);
}

bool TFsPosition::GetPositionTexts(std::string& altitude, std::string& location, std::string& latitude,
                                   std::string& longitude) {
  altitude.clear();
  location.clear();
  latitude.clear();
  longitude.clear();
  std::optional<std::int32_t> feet, latitudeHigh, longitudeHigh;
  if (!ReadSimulatorPosition(*this, feet, latitudeHigh, longitudeHigh)) return false;
  PositionTexts texts = MakePositionTexts(feet, latitudeHigh, longitudeHigh, Airports);
  altitude = std::move(texts.Altitude);
  location = std::move(texts.Location);
  latitude = std::move(texts.Latitude);
  longitude = std::move(texts.Longitude);
  return true;
}
