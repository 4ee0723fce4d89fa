#pragma once

#include <cstdint>
#include <string>

#include "simulator/SimulatorSettings.h"

// How a text is drawn on a capture (over a black shadow): Arial 24 pt in amber unless the user
// chose otherwise.
struct TextStyle {
  std::string face = "Arial";
  int points = 24;
  std::uint32_t colour = 0x00C0FF;  // 0x00BBGGRR: amber
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// What a capture needs of the user's settings, read once when it starts. The program makes it
// from its settings with CaptureSettingsFrom (settings/Settings.h), where the defaults are.
struct CaptureSettings {
  std::string folder;
  std::string prefix;
  int quality = 0;  // JPEG quality, 25 to 100
  bool halfSize = false;
  int monitorIndex = 0;  // item of the monitor list: 0 is the entire desktop
  std::string overlay;
  int overlayTop = 0;  // the overlay's distance from the top, in pixels
  TextStyle overlayStyle;
  TextStyle positionStyle;      // of the simulator line
  bool simulatorLine = false;   // the aircraft's position at the bottom right
  bool latLon = false;          // with latitude and longitude
  bool geotag = false;          // the aircraft's position in the picture's GPS tags
  bool recordTrack = false;     // with the simulator line: the flight\'s track, once a second
  SimulatorSettings simulator;  // which simulator tells the position
  bool sounds = false;
};
