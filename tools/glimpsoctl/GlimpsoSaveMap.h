#pragma once

#include <windows.h>

#include <string>

// "Save map..." on the "All snaps" page as a user does it: clicks the button, types the name
// into the save dialog (Wine's layout: the classic dialog's name box and type list), chooses
// the type by the name's extension (.kml, .gpx or .kmz), presses Save and waits until the status
// bar tells that the map was written. Returns that status text; throws vcl::Exception when a
// step does not happen in time or the status tells of a failure.
std::string SaveGlimpsoMap(const std::string& fileName, DWORD timeoutMs);
