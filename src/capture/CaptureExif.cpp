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

ExifFacts CaptureExifFacts(const std::string& overlay) {
  ExifFacts facts;
  // One reading of the clock for both times, so that they name the same moment.
  SYSTEMTIME utc{}, local{};
  GetSystemTime(&utc);
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  constexpr std::int64_t kTicksPerMinute = 60LL * 10'000'000;
  facts.utcOffsetMinutes = static_cast<int>((Ticks(local) - Ticks(utc)) / kTicksPerMinute);
  facts.localTime = CalendarOf(local);
  facts.utcTime = CalendarOf(utc);
  facts.software = "Glimpso " GLIMPSO_VERSION;
  facts.description = TrimBlanks(overlay);
  return facts;
}
