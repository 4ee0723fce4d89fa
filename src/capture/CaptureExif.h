#pragma once

#include <optional>
#include <string>

#include "capture/PositionStamp.h"
#include "capture/TakenPicture.h"
#include "imaging/ExifBlock.h"

// Now, on the local clock with its offset from UTC and in UTC: one reading of the clock.
CaptureMoment CaptureMomentNow();

// The EXIF facts of a capture taken at that moment: the moment, the program and its version, the
// overlay text as the description. The position and the picture's size are left to the caller.
ExifFacts CaptureExifFacts(const CaptureMoment& taken, const std::string& overlay);

// The GPS tags' view of a position: the altitude in metres.
GpsFix GpsFixOf(const GeoPosition& position);
