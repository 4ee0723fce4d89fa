#include "track/Flights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/support/TrackFixes.h"
#include "track/TrackFollower.h"
#include "track/UtcTime.h"

using namespace tracktest;

TEST(Flights, SplitAtGapsAndJumps) {
  struct Case {
    const char* what;
    std::vector<TrackFix> fixes;
    std::vector<std::size_t> flightSizes;
  } cases[] = {
      {"none", {}, {}},
      {"a single fix", {Fix(kTen12, 52, 4)}, {1}},
      {"ten minutes apart: one flight", {Fix(kTen12, 52, 4), Fix(kTen12 + 600, 52.5, 4)}, {2}},
      {"a second more: two", {Fix(kTen12, 52, 4), Fix(kTen12 + 601, 52.5, 4)}, {1, 1}},
      {"a new situation loaded",
       {Fix(kTen12, 52, 4), Fix(kTen12 + 1, 51.47, -0.46), Fix(kTen12 + 2, 51.47, -0.46)},
       {1, 2}},
      {"over the 180th meridian",
       {Fix(kTen12, 0, 179.999), Fix(kTen12 + 1, 0, -179.9995), Fix(kTen12 + 2, 0, -179.999)},
       {3}},
      {"a duplicated time is dropped", {Fix(kTen12, 52, 4), Fix(kTen12, 52, 4), Fix(kTen12 + 1, 52, 4)}, {2}},
  };
  for (const Case& c : cases) {
    const std::vector<Flight> flights = SplitFlights(c.fixes);
    std::vector<std::size_t> sizes;
    for (const Flight& flight : flights) sizes.push_back(flight.fixes.size());
    EXPECT_EQ(sizes, c.flightSizes) << c.what;
  }
}

TEST(Flights, NamedByTheNearestAirportsAndTimes) {
  const Flight flight{{Fix(kTen12, 52.308, 4.764), Fix(kTen12 + 88 * 60, 51.4706, -0.4619)}};
  EXPECT_EQ(FlightName(flight, Airports()), "EHAM to EGLL, 2027-01-02 10:12-11:40 UTC");
  const Flight overMidnight{
      {Fix(kTen12 + 13 * 3600 + 28 * 60, 52.308, 4.764), Fix(kTen12 + 15 * 3600, 52.308, 4.764)}};
  EXPECT_EQ(FlightName(overMidnight, Airports()), "EHAM to EHAM, 2027-01-02 23:40-2027-01-03 01:12 UTC");
  EXPECT_EQ(FlightName(Flight{{Fix(kTen12, 52.45, 4.6)}}, AirportTable()),
            "N52* 27.00 E4* 36.00 to N52* 27.00 E4* 36.00, 2027-01-02 10:12-10:12 UTC");
}

// The recorder's choice of fixes: one a second, a glitch dropped, a new situation followed once
// the next fix confirms it, and the speed over the readings' own clock.
