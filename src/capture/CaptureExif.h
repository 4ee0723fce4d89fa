#pragma once

#include <optional>
#include <string>

#include "capture/PositionStamp.h"
#include "imaging/ExifBlock.h"

// The EXIF facts of a capture taken now: the moment on the local clock with its offset from UTC
// and in UTC, the program and its version, the overlay text as the description. The position and
// the picture's size are left to the caller.
ExifFacts CaptureExifFacts(const std::string& overlay);

// The GPS tags' view of a position: the altitude in metres.
GpsFix GpsFixOf(const GeoPosition& position);
