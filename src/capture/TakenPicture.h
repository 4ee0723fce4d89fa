#pragma once

#include <optional>

#include "base/Bitmap.h"
#include "capture/PositionStamp.h"
#include "imaging/ExifBlock.h"

// The moment a picture was taken off the clipboard, on the local clock and in UTC.
struct CaptureMoment {
  CalendarTime local;
  int utcOffsetMinutes = 0;  // local time minus UTC
  CalendarTime utc;
};

// What belongs to the moment of taking: the clock, and the simulator's line and position then
// (empty when the settings did not ask for them or no simulator answered). A picture keeps them
// however long it waits, behind "Create folder?" or an error box.
struct TakenAt {
  CaptureMoment moment;
  PositionStamp position;
};

struct TakenPicture {
  vcl::TBitmap picture;
  TakenAt taken;
  // Taken straight from the screen, of the chosen monitor alone: no crop is due.
  bool ofOneMonitor = false;
  // Once cropped and drawn on (CapturePipeline::Prepare), the facts for its file: a save that
  // comes after a failed one (the session's end, after an error box) only writes it.
  std::optional<ExifFacts> prepared = std::nullopt;
};
