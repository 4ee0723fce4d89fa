#include "position/PositionTexts.h"

#include <charconv>
#include <cmath>
#include <tuple>

#include "position/MotionChecks.h"

namespace {

// value with a fixed number of decimals, rounded as printf's "%.Nf" rounds, always with a
// point: the texts end up on screenshots and must not follow the user's locale.
std::string FixedText(double value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

std::string DegreesMinutesText(double degrees, char positive, char negative) {
  const char letter = degrees > 0 ? positive : negative;
  const double magnitude = std::fabs(degrees);
  double whole = std::trunc(magnitude);
  std::string minutes = FixedText((magnitude - whole) * 60.0, 2);
  if (minutes == "60.00") {
    minutes = "0.00";
    whole += 1.0;
  }
  return letter + FixedText(whole, 0) + "* " + minutes;
}

// Where the aircraft lies as seen from the airport, by the true bearing; nothing when it is right
// above the reference point (the same latitude and longitude, or the same pole).
std::string DirectionFrom(const Airport& airport, double latitude, double longitude) {
  if (airport.Latitude == latitude &&
      (std::fabs(latitude) == 90.0 || std::remainder(airport.Longitude - longitude, 360.0) == 0.0))
    return {};
  return CompassWord(TrueBearing(airport.Latitude, airport.Longitude, latitude, longitude));
}

}  // namespace

std::string AltitudeText(std::int32_t feet) {
  if (feet >= 10000) return "FL" + std::to_string(feet / 100);
  return std::to_string(feet) + "ft";
}

std::string LatitudeText(double degrees) {
  return DegreesMinutesText(degrees, 'N', 'S');
}

std::string LongitudeText(double degrees) {
  return DegreesMinutesText(degrees, 'E', 'W');
}

std::string CompassWord(double bearing) {
  if (bearing >= 337.5) return "north";
  if (bearing > 292.5) return "northwest";
  if (bearing > 247.5) return "west";
  if (bearing > 202.5) return "southwest";
  if (bearing > 157.5) return "south";
  if (bearing > 112.5) return "southeast";
  if (bearing > 67.5) return "east";
  if (bearing > 22.5) return "northeast";
  return "north";
}

NearestAirport FindNearestAirport(const AirportTable& airports, double latitude, double longitude) {
  const auto match = airports.Nearest(latitude, longitude);
  if (!match) return {{}, {}, -1.0, {}};
  const Airport& nearest = airports[match->Index];
  return {nearest.Icao, nearest.Name, match->Distance, DirectionFrom(nearest, latitude, longitude)};
}

std::string LocationText(const NearestAirport& nearest) {
  if (nearest.Icao.empty()) return {};
  std::string text;
  if (nearest.Distance >= 1.5) text = FixedText(nearest.Distance, 1) + "nm " + nearest.Direction + " of ";
  text += nearest.Icao;
  if (!nearest.Name.empty()) text += " " + nearest.Name;
  return text;
}

std::string PositionLine(const std::string& altitude, const std::string& location,
                         const std::string& latitude, const std::string& longitude, bool latLonOn) {
  std::string line = altitude;
  if (!altitude.empty() && !location.empty()) line += ", ";
  line += location;
  if (latLonOn) {
    if (!line.empty()) line += ", ";
    line += latitude + " " + longitude;
  }
  return line;
}

PositionReading SoundPositionReading(const PositionReading& reading) {
  // The negated tests let NaN fail them too.
  PositionReading sound = reading;
  // Any altitude word FSUIPC can give has its text; from X-Plane, feet that round to whole feet
  // beyond what the word holds are no altitude.
  if (sound.altitudeFeet && !(*sound.altitudeFeet > -2147483648.5 && *sound.altitudeFeet < 2147483647.5))
    sound.altitudeFeet.reset();
  if (sound.latitude && !(std::fabs(*sound.latitude) <= 90.0)) sound.latitude.reset();
  if (sound.longitude && !(std::fabs(*sound.longitude) <= 180.0)) sound.longitude.reset();
  sound.headingDegrees = SoundDirection(sound.headingDegrees);
  sound.trackDegrees = SoundDirection(sound.trackDegrees);
  sound.groundSpeedKnots = SoundGroundSpeed(sound.groundSpeedKnots);
  sound.aircraftType = SoundAircraftText(sound.aircraftType);
  sound.tailNumber = SoundAircraftText(sound.tailNumber);
  return sound;
}

PositionTexts MakePositionTexts(const PositionReading& reading, const AirportTable& airports) {
  const PositionReading sound = SoundPositionReading(reading);
  const auto& [altitude, latitude, longitude] = std::tie(sound.altitudeFeet, sound.latitude, sound.longitude);
  PositionTexts texts;
  if (altitude) texts.Altitude = AltitudeText(static_cast<std::int32_t>(std::llround(*altitude)));
  if (latitude) texts.Latitude = LatitudeText(*latitude);
  if (longitude) texts.Longitude = LongitudeText(*longitude);
  if (latitude && longitude)
    texts.Location = LocationText(FindNearestAirport(airports, *latitude, *longitude));
  return texts;
}

std::string PlaceText(double latitude, double longitude, std::optional<std::int32_t> feet) {
  std::string text = LatitudeText(latitude) + " " + LongitudeText(longitude);
  if (feet) text += ", " + AltitudeText(*feet);
  return text;
}
