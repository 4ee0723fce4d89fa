#pragma once

// "Save map..." of the "All snaps" page: the listed snapshots that carry a position, saved as a
// Google Earth (KML) or GPS exchange (GPX) file chosen in the standard save dialog.

#include <windows.h>

#include <string>
#include <vector>

#include "imaging/ExifGpsReader.h"
#include "position/AirportTable.h"

struct SnapMapRequest {
  HWND owner = nullptr;                    // the dialog's owner
  std::string folder;                      // the snapshots' folder, as a full path
  std::string prefix;                      // the file names' prefix: the map is proposed as <prefix>-map.kml
  std::vector<std::string> names;          // the page's listing: bare file names
  const AirportTable* airports = nullptr;  // for the position lines; none gives lines without airport
  bool latLon = false;                     // the position lines with latitude and longitude
};

// Reads the listed files' EXIF blocks, asks where to save the map and writes it there through a
// temporary file, so that a failure leaves no half file. Returns the status bar's text: what was
// written, or that no snapshot has a position (then no dialog opens); empty when the user
// cancels. A failed write throws vcl::Exception ("Save map: ...").
std::string RunSnapMapCommand(const SnapMapRequest& request);

// What the EXIF block of a snapshot tells, read as ReadJpegFileExif reads it, with one open and
// one read of the first bytes (under Wine each file call is a trip to its server); all empty
// when the file cannot be read.
ExifSnapFacts ReadSnapExif(const std::string& path);

// Writes bytes to path through a temporary file in the same folder, renamed over path at the end.
void WriteFileReplacing(const std::string& path, const std::string& bytes);
