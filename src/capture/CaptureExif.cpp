#include "capture/CaptureExif.h"

#include <windows.h>

#include "GlimpsoVersion.h"
#include "util/Text.h"

namespace {

CalendarTime CalendarOf(const SYSTEMTIME& t) {
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

std::int64_t Ticks(const SYSTEMTIME& t) {
  FILETIME file{};
  SystemTimeToFileTime(&t, &file);
  return static_cast<std::int64_t>(ULARGE_INTEGER{{file.dwLowDateTime, file.dwHighDateTime}}.QuadPart);
}

}  // namespace

GpsFix GpsFixOf(const GeoPosition& position) {
  GpsFix fix{position.latitude, position.longitude, std::nullopt};
  if (position.altitudeFeet) fix.altitudeMetres = *position.altitudeFeet * kMetresPerFoot;
  return fix;
}

CaptureMoment CaptureMomentNow() {
  // One reading of the clock for both times, so that they name the same moment.
  SYSTEMTIME utc{}, local{};
  GetSystemTime(&utc);
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  constexpr std::int64_t kTicksPerMinute = 60LL * 10'000'000;
  CaptureMoment moment;
  moment.utcOffsetMinutes = static_cast<int>((Ticks(local) - Ticks(utc)) / kTicksPerMinute);
  moment.local = CalendarOf(local);
  moment.utc = CalendarOf(utc);
  return moment;
}

ExifFacts CaptureExifFacts(const CaptureMoment& taken, const std::string& overlay) {
  ExifFacts facts;
  facts.utcOffsetMinutes = taken.utcOffsetMinutes;
  facts.localTime = taken.local;
  facts.utcTime = taken.utc;
  facts.software = "Glimpso " GLIMPSO_VERSION;
  facts.description = TrimBlanks(overlay);
  return facts;
}
