#pragma once

// Every setting of the program in one value, each member with its default. The registry names
// and the stored texts are in SettingsTable.cpp, one row per value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "capture/CaptureSettings.h"
#include "capture/HotKeyText.h"
#include "simulator/SimulatorSettings.h"

// Where the overlay text sits when no other place is set.
inline constexpr int kDefaultOverlayTop = 14;

struct Settings {
  int jpgQuality = 90;  // 25 to 100
  bool sounds = true;
  bool clickShot = false;  // a left click on the tray icon takes a screenshot
  int monitor = 0;         // item of the monitor list: 0 the entire desktop, -1 none chosen
  bool halfSize = false;
  std::string overlay;
  bool simulatorLine = true;  // the aircraft's position at the bottom right
  bool latLon = false;        // with latitude and longitude
  // Which simulator tells the position; where X-Plane listens is only ever read.
  SimulatorSettings simulator;
  bool geotag = true;       // the aircraft's position in the picture's GPS tags
  bool recordTrack = true;  // with the simulator line: the flight's track, once a second
  // The program's folder and the computer's name: see DefaultSettings.
  std::string folder;
  std::string prefix = "Snap";
  int overlayTop = kDefaultOverlayTop;  // the overlay's distance from the top, in pixels
  TextStyle overlayStyle;
  TextStyle positionStyle;  // of the simulator line
  // The capture key and the capture button as stored ("Ctrl+Shift+F12", "046D:C215 button 3";
  // empty: none). They stay texts here: one that names no key is kept as it was, and the
  // program says so (forms/CaptureTriggers.h reads them).
  std::string captureKey = HotKeys::kDefaultCaptureKey;
  std::string captureButton;
  bool notify = false;  // a word from the tray after each capture

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The defaults, with the two that depend on the machine: the folder is the program's own (with
// its trailing backslash), the prefix the computer's name, or "Snap" when it has none.
Settings DefaultSettings(const std::string& programFolder, const std::string& computerName);

// The overlay's distance from the top as typed or stored: 0 to 10000 pixels, nothing else.
std::optional<int> ParseOverlayTop(std::string_view text);

// What a capture takes of the settings; a relative folder is taken against the program's folder.
CaptureSettings CaptureSettingsFrom(const Settings& settings, const std::string& programFolder);
