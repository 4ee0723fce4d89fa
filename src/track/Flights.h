#pragma once

// Flights out of a track: stretches of fixes with no gap longer than ten minutes and no jump
// that no aircraft can fly (a new situation loaded), each named by the airports nearest to its
// first and last fix and its times.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "position/AirportTable.h"
#include "track/TrackFix.h"

inline constexpr std::int64_t kLongestTrackGapSeconds = 10 * 60;

struct Flight {
  std::vector<TrackFix> fixes;  // at least one, in time order
  std::int64_t StartSeconds() const { return fixes.front().utcSeconds; }
  std::int64_t EndSeconds() const { return fixes.back().utcSeconds; }
};

// The fixes in time order (fixes not later than the one before are dropped) cut into flights.
std::vector<Flight> SplitFlights(std::span<const TrackFix> fixes);

// "EHAM to EGLL, 2027-01-02 10:12-11:40 UTC"; a flight over midnight names both dates
// ("2027-01-02 23:40-2027-01-03 01:10 UTC"). Without an airport table, the places are the first
// and last fix's latitude and longitude.
std::string FlightName(const Flight& flight, const AirportTable& airports);
