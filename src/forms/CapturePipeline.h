#pragma once

#include <string>

#include "vcl/Bitmap.h"

// The steps of a capture once its bitmap is in hand.

// The overlay text at the top left, in amber over a black shadow (Arial 24 pt); blanks and
// control characters around the text are dropped, and a text of nothing else draws nothing.
void DrawOverlayText(vcl::TBitmap& capture, const std::string& overlay);

// The flight-simulator position line at the bottom right, in the same font and colours.
void DrawPositionLine(vcl::TBitmap& capture, const std::string& line);

struct SnapFileSettings {
  std::string folder;
  std::string prefix;
  bool halfSize = false;
  int quality = 90;
};

// Writes the capture, at full or half size, as a new numbered file: the first number from the
// run's counter whose name is free. A file that appears under the chosen name before it could be
// created is never overwritten; the next number is taken. lastSavedFile names each file as soon
// as it is chosen. half receives the half-size picture, from which the thumbnail is made; a
// caller that keeps it from one capture to the next saves the cost of fresh memory each time.
void WriteSnapFile(vcl::TBitmap& capture, const SnapFileSettings& settings, std::string& lastSavedFile,
                   vcl::TBitmap& half);

// Today's date in UTC, as the file names carry it: "2007-jun-18".
std::string UtcDateText();
