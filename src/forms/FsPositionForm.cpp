#include "forms/FsPositionForm.h"

#include <windows.h>

#include "vcl/Guarded.h"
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
