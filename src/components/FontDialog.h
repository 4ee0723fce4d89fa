#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The system's font dialog for a text drawn on screenshots: face, size in points and colour.
// Execute shows it with the current choice; on OK it leaves the new one in the members.
class TFontDialog {
 public:
  std::string Face = "Arial";
  int Points = 24;
  std::uint32_t Colour = 0;  // 0x00BBGGRR

  // Modal to owner. False on Cancel: the members stay as they were.
  bool Execute(HWND owner);
};
