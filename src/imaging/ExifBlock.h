#pragma once

// The EXIF block of a capture: when it was taken, by what, how large, and, when the aircraft's
// position is known, where, as the GPS tags that photo programs and map sites read. The block is
// the payload of a JPEG APP1 marker: "Exif\0\0" followed by a little-endian TIFF structure with
// IFD0, the Exif IFD and the GPS IFD, and no thumbnail.

#include <cstdint>
#include <optional>
#include <string>

inline constexpr double kMetresPerFoot = 0.3048;

// A moment on the calendar, as a clock shows it.
struct CalendarTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// A place on the WGS-84 globe: degrees, north and east positive; altitude above sea level.
struct GpsFix {
  double latitude = 0;
  double longitude = 0;
  std::optional<double> altitudeMetres;
};

// How the aircraft moved at the moment, each written only when known and sound (GPSImgDirection,
// GPSTrack, GPSSpeed): true degrees 0 to below 360, knots.
struct GpsMotion {
  std::optional<double> headingDegrees;
  std::optional<double> trackDegrees;
  std::optional<double> groundSpeedKnots;
};

struct ExifFacts {
  int width = 0;
  int height = 0;
  std::string software;      // "Glimpso 1.0.0"
  std::string description;   // written only when not empty; cut to kLongestDescription bytes
  CalendarTime localTime;    // the moment of the capture on the local clock
  int utcOffsetMinutes = 0;  // local time minus UTC, -14 to +14 hours
  CalendarTime utcTime;      // the same moment in UTC, for the GPS tags
  std::optional<GpsFix> gps;
  GpsMotion motion;   // with the GPS tags only
  std::string model;  // the aircraft ("B738 PH-BXA") as the Model tag; written when not empty
};

// Far below the 64 KB a marker can hold, and more than any overlay text needs.
inline constexpr std::size_t kLongestDescription = 4000;

// The APP1 payload for the facts. Out-of-range numbers are brought into range rather than refused:
// latitudes beyond the poles and longitudes beyond the 180th meridian are clamped, an altitude too
// large for the tag is written at the tag's largest value. A position that is not a number gives
// no GPS tags; a heading, track or speed that is no number or out of range is left out.
std::string MakeExifBlock(const ExifFacts& facts);
