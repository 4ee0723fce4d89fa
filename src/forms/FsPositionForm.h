#pragma once

#include <string>
#include <vector>

#include "capture/PositionStamp.h"
#include "forms/CaptureHost.h"
#include "forms/PositionSource.h"
#include "position/AirportTable.h"
#include "position/PositionTexts.h"
#include "simulator/SimulatorLinks.h"
#include "simulator/SimulatorSettings.h"
#include "track/TrackRecorder.h"
#include "vcl/Control.h"
#include "vcl/Form.h"
#include "vcl/Timer.h"

// The flight-simulator position: the simulator link, the airport table built into the program,
// and the texts for the capture's position line. A small diagnostic window that is never shown.
class TFsPosition : public vcl::TForm, public PositionSource {
 public:
  TFsPosition();
  ~TFsPosition() override;

  // Altitude, location, latitude and longitude texts, each empty when it could not be read;
  // nothing when no simulator the settings choose can be reached. The same position gives the
  // same texts from either simulator.
  std::optional<PositionTexts> GetPositionTexts(const SimulatorSettings& settings = {});
  // One reading for a capture: the position line as the settings want it, and the position in
  // degrees and feet when latitude and longitude were read and passed the checks.
  PositionStamp GetPositionStamp(bool latLon, const SimulatorSettings& settings) override;

  const AirportTable& Airports() const { return airports_; }

  // Where the track recorder reads, once a second, what it is to do; the main window, which
  // outlives this one.
  void UseSettingsOf(const CaptureHost& host) { settingsHost_ = &host; }

 private:
  void FormCreate();
  void FormClose(vcl::TCloseAction& action);
  void Timer1Timer();
  // Tells the track recorder the settings as they stand.
  void RecordTimTimer();

  vcl::TLabel Label12{{Handle(), 280, 8, 120, 20}, "Altitude"};
  vcl::TLabel AltitudeLab{{Handle(), 408, 8, 90, 20}, "        "};
  vcl::TLabel Label13{{Handle(), 8, 8, 120, 20}, "Latitude"};
  vcl::TLabel LatitudeLab{{Handle(), 136, 8, 130, 20}, "        "};
  vcl::TLabel Label14{{Handle(), 8, 32, 120, 20}, "Longitude"};
  vcl::TLabel LongitudeLab{{Handle(), 136, 32, 130, 20}, "        "};
  vcl::TLabel Label3{{Handle(), 280, 32, 120, 20}, "Position"};
  vcl::TLabel LocationLab{{Handle(), 408, 32, 400, 20}, "        "};
  vcl::TLabel Label1{{Handle(), 504, 16, 300, 20}, "This form will normally be not visible"};

  AirportTable airports_;
  SimulatorLinks simulators_;
  TrackRecorder recorder_;
  const CaptureHost* settingsHost_ = nullptr;
  vcl::TTimer RecordTim{1000};
};

extern TFsPosition* FsPosition;
