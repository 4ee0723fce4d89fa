/*
 * Cuts a run of fixes into flights and gives each a name from where and when it began and ended.
 * SplitFlights compares each fix with the last one kept. FlightName looks only at a flight's first
 * and last fix, so it needs at least one, as SplitFlights provides.
 */
#include "track/Flights.h"

#include "position/PositionTexts.h"
#include "track/UtcTime.h"

namespace {

std::string PlaceOf(const TrackFix& fix, const AirportTable& airports) {
  if (const auto nearest = airports.Nearest(fix.latitude, fix.longitude))
    return airports[nearest->Index].Icao;
  return LatitudeText(fix.latitude) + " " + LongitudeText(fix.longitude);
}

}  // namespace

std::vector<Flight> SplitFlights(std::span<const TrackFix> fixes) {
  std::vector<Flight> flights;
  for (const TrackFix& fix : fixes) {
    if (!flights.empty()) {
      const TrackFix& last = flights.back().fixes.back();
      if (fix.utcSeconds <= last.utcSeconds) continue;
      // A gap of exactly 600 seconds still continues the flight; 601 seconds start a new one, even
      // if the aircraft did not move.
      if (fix.utcSeconds - last.utcSeconds <= kLongestTrackGapSeconds && PossibleMove(last, fix)) {
        flights.back().fixes.push_back(fix);
        continue;
      }
    }
    flights.push_back({{fix}});
  }
  return flights;
}

std::string FlightName(const Flight& flight, const AirportTable& airports) {
  const std::int64_t start = flight.StartSeconds(), end = flight.EndSeconds();
  std::string name = PlaceOf(flight.fixes.front(), airports) + " to " +
                     PlaceOf(flight.fixes.back(), airports) + ", " + UtcDateText(start) + " " +
                     UtcClockText(start) + "-";
  if (UtcDayOf(end) != UtcDayOf(start)) name += UtcDateText(end) + " ";
  return name + UtcClockText(end) + " UTC";
}
