// The airport table loader on any bytes: the records and the nearest-airport index built from
// them, and a search near a position taken from the input: there is a nearest airport exactly
// when some record lies on the globe.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "position/AirportTable.h"
#include "position/GreatCircle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AirportTable table(ParseAirportTable(text));
  double latitude = 52.3, longitude = 4.76;
  if (size >= 2) {
    latitude = (data[0] - 128) * (90.0 / 128);
    longitude = (data[1] - 128) * (180.0 / 128);
  }
  // Records off the globe ("91", "1e400", or "7e307", whose radians overflow) are never nearest.
  bool anyPlaced = false;
  for (const Airport& airport : table.Airports()) {
    if (airport.Icao.empty()) __builtin_trap();  // every record has its identifier
    anyPlaced = anyPlaced || IsOnTheGlobe(airport.Latitude, airport.Longitude);
  }
  const auto nearest = table.Nearest(latitude, longitude);
  if (anyPlaced != nearest.has_value()) __builtin_trap();
  if (nearest && (nearest->Index >= table.Count() || !(nearest->Distance >= 0))) __builtin_trap();
  return 0;
}
