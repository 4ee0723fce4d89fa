#include "simulator/FsuipcUnits.h"

double LatitudeFromHighWord(std::int32_t high) {
  return static_cast<double>(high) * 90.0 / 10001750.0;
}

double LongitudeFromHighWord(std::int32_t high) {
  return static_cast<double>(high) * 360.0 / 4294967295.0;
}

PositionReading FsuipcPositionReading(std::optional<std::int32_t> altitude,
                                      std::optional<std::int32_t> latitudeHigh,
                                      std::optional<std::int32_t> longitudeHigh) {
  PositionReading reading;
  if (altitude) reading.altitudeFeet = *altitude;
  if (latitudeHigh) reading.latitude = LatitudeFromHighWord(*latitudeHigh);
  if (longitudeHigh) reading.longitude = LongitudeFromHighWord(*longitudeHigh);
  return reading;
}

PositionTexts MakePositionTexts(std::optional<std::int32_t> altitude,
                                std::optional<std::int32_t> latitudeHigh,
                                std::optional<std::int32_t> longitudeHigh, const AirportTable& airports) {
  return MakePositionTexts(FsuipcPositionReading(altitude, latitudeHigh, longitudeHigh), airports);
}
