#include "position/PositionTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/support/ShippedAirportTable.h"
#include "simulator/FsuipcUnits.h"

namespace {

const AirportTable& ShippedAirports() {
  static const AirportTable airports(ParseAirportTable(ShippedAirportTableBytes()));
  return airports;
}

const Airport& ShippedAirport(const std::string& icao) {
  for (const Airport& airport : ShippedAirports().Airports())
    if (airport.Icao == icao) return airport;
  throw std::runtime_error("no " + icao + " in the shipped table");
}

// The simulator's high words for a position in degrees.
std::int32_t LatitudeHighWord(double degrees) {
  return static_cast<std::int32_t>(std::lround(degrees * 10001750 / 90));
}
std::int32_t LongitudeHighWord(double degrees) {
  return static_cast<std::int32_t>(std::llround(degrees * 4294967295.0 / 360));
}

TEST(PositionTexts, AltitudeBecomesFlightLevelFrom10000Feet) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {9999, "9999ft"}, {10000, "FL100"}, {10099, "FL100"},     {12345, "FL123"},         {350, "350ft"},
      {0, "0ft"},       {-20, "-20ft"},   {-10000, "-10000ft"}, {INT32_MAX, "FL21474836"}};
  for (const auto& [feet, text] : cases) EXPECT_EQ(AltitudeText(feet), text) << feet;
}

TEST(PositionTexts, DegreesAndMinutes) {
  EXPECT_EQ(LatitudeText(52.45), "N52* 27.00");
  EXPECT_EQ(LongitudeText(4.6), "E4* 36.00");
  EXPECT_EQ(LatitudeText(51.999965), "N52* 0.00");  // minutes round up to 60.00: carried
  EXPECT_EQ(LatitudeText(51.99991), "N51* 59.99");
  EXPECT_EQ(LatitudeText(0.0), "S0* 0.00");
  EXPECT_EQ(LongitudeText(0.0), "W0* 0.00");
  EXPECT_EQ(LatitudeText(-35.993667), "S35* 59.62");
  EXPECT_EQ(LongitudeText(-125.7285), "W125* 43.71");
  EXPECT_EQ(LongitudeText(-179.9999999), "W180* 0.00");
  EXPECT_EQ(LatitudeText(90.0), "N90* 0.00");
}

TEST(PositionTexts, DegreesFromHighWords) {
  EXPECT_DOUBLE_EQ(LatitudeFromHighWord(10001750), 90.0);
  EXPECT_DOUBLE_EQ(LatitudeFromHighWord(-10001750), -90.0);
  EXPECT_EQ(LatitudeFromHighWord(0), 0.0);
  // Products beyond 32 bits must not wrap: a quarter of the earth east and west.
  EXPECT_NEAR(LongitudeFromHighWord(0x40000000), 90.0, 1e-7);
  EXPECT_NEAR(LongitudeFromHighWord(-0x40000000), -90.0, 1e-7);
  EXPECT_NEAR(LongitudeFromHighWord(INT32_MAX), 180.0, 1e-7);
  EXPECT_NEAR(LongitudeFromHighWord(INT32_MIN), -180.0, 1e-7);
  EXPECT_EQ(LatitudeText(LatitudeFromHighWord(LatitudeHighWord(52.45))), "N52* 27.00");
}

TEST(PositionTexts, GreatCircleDistanceIsAboutSixtyMilesPerDegree) {
  EXPECT_NEAR(GreatCircleDistance(0, 0, 1, 0), 59.998, 0.001);
  EXPECT_NEAR(GreatCircleDistance(0, 10, 0, 11), 59.998, 0.001);
  EXPECT_NEAR(GreatCircleDistance(60, 0, 60, 2), 59.99, 0.1);  // two degrees of longitude at 60 N
  EXPECT_NEAR(GreatCircleDistance(0, 0, 0, 180), 180 * 59.998, 0.5);
  // The same point twice: rounding puts the cosine a hair beyond 1 at many latitudes, where an
  // unguarded arc cosine gives NaN; elsewhere a hair below, which leaves a few feet.
  for (double latitude = -89.95; latitude < 90; latitude += 0.37) {
    const double distance = GreatCircleDistance(latitude, 7.3, latitude, 7.3);
    EXPECT_TRUE(distance >= 0.0 && distance < 1e-3) << latitude << ": " << distance;
  }
}

TEST(PositionTexts, CompassWordSectorBordersTakeTheCounterClockwiseSector) {
  const std::pair<double, const char*> cases[] = {
      {0, "north"},     {22.5, "north"},  {22.6, "northeast"},  {67.5, "northeast"},
      {67.6, "east"},   {112.5, "east"},  {112.6, "southeast"}, {157.5, "southeast"},
      {157.6, "south"}, {202.5, "south"}, {202.6, "southwest"}, {247.5, "southwest"},
      {247.6, "west"},  {292.5, "west"},  {292.6, "northwest"}, {337.4, "northwest"},
      {337.5, "north"}, {360, "north"}};
  for (const auto& [bearing, word] : cases) EXPECT_EQ(CompassWord(bearing), word) << bearing;
}

TEST(PositionTexts, NearestAirportNearSchiphol) {
  const NearestAirport nearest = FindNearestAirport(ShippedAirports(), 52.45, 4.6);
  EXPECT_EQ(nearest.Icao, "EHAM");
  EXPECT_EQ(nearest.Name, "Amsterdam Schiphol");
  EXPECT_EQ(nearest.Direction, "northwest");
  EXPECT_EQ(LocationText(nearest), "10.4nm northwest of EHAM Amsterdam Schiphol");
}

TEST(PositionTexts, RightAboveAnAirportGivesItsIdentifierAlone) {
  const Airport& eham = ShippedAirport("EHAM");
  const NearestAirport over = FindNearestAirport(ShippedAirports(), eham.Latitude, eham.Longitude);
  EXPECT_EQ(over.Icao, "EHAM");
  EXPECT_TRUE(over.Distance >= 0.0 && over.Distance < 1e-3) << over.Distance;
  EXPECT_EQ(over.Direction, "");
  EXPECT_EQ(LocationText(over), "EHAM Amsterdam Schiphol");

  const NearestAirport near = FindNearestAirport(ShippedAirports(), eham.Latitude + 0.02, eham.Longitude);
  EXPECT_EQ(near.Icao, "EHAM");
  EXPECT_EQ(LocationText(near), "EHAM Amsterdam Schiphol");  // 1.2 nm
}

TEST(PositionTexts, DirectionIsWhereTheAircraftLiesSeenFromTheAirport) {
  const AirportTable airports({{10, 20, "HOME", ""}});
  const std::pair<std::pair<double, double>, const char*> cases[] = {
      {{11, 20}, "north"}, {{11, 21}, "northeast"}, {{10, 21}, "east"}, {{9, 21}, "southeast"},
      {{9, 20}, "south"},  {{9, 19}, "southwest"},  {{10, 19}, "west"}, {{11, 19}, "northwest"}};
  for (const auto& [position, word] : cases) {
    const NearestAirport nearest = FindNearestAirport(airports, position.first, position.second);
    EXPECT_EQ(nearest.Direction, word) << position.first << " " << position.second;
  }
}

// The word follows the true bearing along the great circle, where a flat grid of degrees says
// otherwise: far north, across the 180 degree meridian, from and to the poles.
TEST(PositionTexts, DirectionFollowsTheTrueBearing) {
  struct Case {
    double airportLatitude, airportLongitude, latitude, longitude;
    const char* word;
  };
  const Case cases[] = {
      {80, 0, 80, 60, "northeast"},  // the great circle starts at 60 degrees; the grid says east
      {0, 179.5, 0, -179.5, "east"}, {0, -179.5, 0, 179.5, "west"},
      {-90, -1, -89, 100, "north"},  // every way from the South Pole
      {90, 0, 89, -45, "south"},     {10, 20, -90, 0, "south"},
      {10, 20, 90, 0, "north"},      {-90, -1, -90, 0, ""},  // both at the pole: the same place
      {0, 180, 0, -180, ""},
  };
  for (const Case& c : cases) {
    const AirportTable airports({{c.airportLatitude, c.airportLongitude, "HOME", ""}});
    EXPECT_EQ(FindNearestAirport(airports, c.latitude, c.longitude).Direction, c.word)
        << c.airportLatitude << " " << c.airportLongitude << " to " << c.latitude << " " << c.longitude;
  }
}

// Where a flat grid of degrees picks another airport than the globe: across the 180 degree
// meridian, around the poles, far south where a degree of longitude is short.
TEST(PositionTexts, NearestAirportIsTheNearestOnTheGlobe) {
  struct Case {
    double latitude, longitude;
    const char* icao;
    const char* location;
  };
  const Case cases[] = {
      {52.45, 4.6, "EHAM", "10.4nm northwest of EHAM Amsterdam Schiphol"},
      {-16.7, 179.999, "NFNM", "7.1nm west of NFNM Matei"},  // the grid: 10.1 nm from NFFR
      {-16.7, -179.99, "NFNM", "6.5nm west of NFNM Matei"},
      {-90, 0, "NZSP", "NZSP Amundsen\xE2\x80\x93Scott South Pole Stat"},
      {-89.5, 120, "NZSP",
       "30.0nm north of NZSP Amundsen\xE2\x80\x93Scott South Pole Stat"},  // the grid: AT03
      {90, 0, "CYLT", "448.9nm north of CYLT Alert"},                      // the grid: ENAS
      {0, -180, "NGNU", "229.4nm east of NGNU Nikunau"},                   // the grid: PCIS
      {0, 180, "NGNU", "229.4nm east of NGNU Nikunau"},
      {-77.85, 166.67, "NZWD", "5.0nm west of NZWD Williams Field Skiway"},  // the grid: NZFX
  };
  for (const Case& c : cases) {
    const NearestAirport nearest = FindNearestAirport(ShippedAirports(), c.latitude, c.longitude);
    EXPECT_EQ(nearest.Icao, c.icao) << c.latitude << " " << c.longitude;
    EXPECT_EQ(LocationText(nearest), c.location) << c.latitude << " " << c.longitude;
  }
}

// The index of the record a plain scan finds: the smallest great-circle distance, the first of
// equals.
std::size_t NearestByScan(const std::vector<SpherePoint>& records, double latitude, double longitude) {
  const SpherePoint aircraft = MakeSpherePoint(latitude, longitude);
  std::size_t nearest = 0;
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t index = 0; index < records.size(); ++index) {
    const double distance = GreatCircleDistance(records[index], aircraft);
    if (distance < best) {
      best = distance;
      nearest = index;
    }
  }
  return nearest;
}

// The search prunes the table; it must still pick exactly what a scan of every record picks,
// at the same distance to the bit: anywhere on the globe, near the poles and the 180 degree
// meridian, and right above airports (two positions in the table hold two records each).
TEST(PositionTexts, NearestAirportIsWhatAScanOfEveryRecordFinds) {
  const AirportTable& airports = ShippedAirports();
  std::vector<SpherePoint> records;
  for (const Airport& airport : airports.Airports())
    records.push_back(MakeSpherePoint(airport.Latitude, airport.Longitude));

  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<double, double>> positions;
  for (int i = 0; i < 2000; ++i)  // evenly over the sphere
    positions.emplace_back(std::asin(2 * unit(random) - 1) * 180 / std::numbers::pi,
                           360 * unit(random) - 180);
  for (int i = 0; i < 300; ++i) {
    positions.emplace_back(90 - 3 * unit(random), 360 * unit(random) - 180);
    positions.emplace_back(-90 + 3 * unit(random), 360 * unit(random) - 180);
    positions.emplace_back(120 * unit(random) - 60, (unit(random) < 0.5 ? 180 : -180) - 2 * unit(random) + 1);
  }
  for (int i = 0; i < 300; ++i) {
    const Airport& airport = airports[static_cast<std::size_t>(unit(random) * airports.Count())];
    positions.emplace_back(airport.Latitude, airport.Longitude);
  }
  for (const Airport& airport : airports.Airports())
    if ((airport.Latitude == 41.3279 && airport.Longitude == -74.409897) ||
        (airport.Latitude == -3.386 && airport.Longitude == 141.5868))
      positions.emplace_back(airport.Latitude, airport.Longitude);
  positions.emplace_back(90, 0);
  positions.emplace_back(-90, 0);

  for (const auto& [latitude, longitude] : positions) {
    const std::size_t expected = NearestByScan(records, latitude, longitude);
    const auto found = airports.Nearest(latitude, longitude);
    ASSERT_TRUE(found) << latitude << " " << longitude;
    EXPECT_EQ(found->Index, expected) << latitude << " " << longitude;
    EXPECT_EQ(found->Distance, GreatCircleDistance(records[expected], MakeSpherePoint(latitude, longitude)))
        << latitude << " " << longitude;
  }
}

TEST(PositionTexts, NearestAirportKeepsTheEarlierOfEqualDistances) {
  const AirportTable westFirst({{0, 20, "FAR", ""}, {50, -1, "WEST", ""}, {50, 1, "EAST", ""}});
  const AirportTable eastFirst({{50, 1, "EAST", ""}, {50, -1, "WEST", ""}});
  EXPECT_EQ(FindNearestAirport(westFirst, 50, 0).Icao, "WEST");
  EXPECT_EQ(FindNearestAirport(eastFirst, 50, 0).Icao, "EAST");

  // Many records at one place, spread by the search over several of its buckets in an order of
  // its own, behind others elsewhere: still the first of them in the table.
  std::vector<Airport> records;
  for (int i = 0; i < 30; ++i) records.push_back({-60.0 + 4 * i, 10.0 * i, "FAR" + std::to_string(i), ""});
  for (int i = 0; i < 40; ++i) records.push_back({50, 0, "SAME" + std::to_string(i), ""});
  const AirportTable same(std::move(records));
  EXPECT_EQ(FindNearestAirport(same, 50.5, 0.5).Icao, "SAME0");
  EXPECT_EQ(FindNearestAirport(same, 50, 0).Icao, "SAME0");
}

// Formerly the flat grid's: an airport 0.2 degrees away across the meridian counted as 359.8.
TEST(PositionTexts, NearestAirportLooksAcross180Degrees) {
  const AirportTable airports({{0, -179.9, "DATE", ""}, {0, 178.0, "NEAR", ""}});
  const NearestAirport nearest = FindNearestAirport(airports, 0, 179.9);
  EXPECT_EQ(nearest.Icao, "DATE");
  EXPECT_NEAR(nearest.Distance, 0.2 * 59.998, 0.01);
  EXPECT_EQ(nearest.Direction, "west");
}

// A hand-edited table may hold positions off the globe: NaN, infinite, beyond 90 or 180 degrees,
// or so large that their radians overflow. Such a record is never nearest and never spoils the
// distance of the others. An aircraft's longitude wraps round; past a pole it has no nearest airport.
TEST(PositionTexts, NearestAirportSkipsRecordsOffTheGlobe) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const AirportTable table({{nan, 0, "NAN", ""},
                            {-inf, 0, "INF", ""},
                            {90.5, 0, "HIGH", ""},
                            {0, -180.5, "WIDE", ""},
                            {7e307, 0, "HUGE", ""},
                            {52.3, 4.76, "EHAM", ""}});
  const auto found = table.Nearest(0, 0);
  ASSERT_TRUE(found);
  EXPECT_EQ(table[found->Index].Icao, "EHAM");
  EXPECT_EQ(found->Distance, GreatCircleDistance(52.3, 4.76, 0, 0));
  EXPECT_FALSE(table.Nearest(90.5, 0));
  EXPECT_FALSE(table.Nearest(0, nan));
  EXPECT_FALSE(table.Nearest(0, inf));
  EXPECT_EQ(table.Nearest(0, 1e308)->Index, found->Index);  // far past the date line, but somewhere
  EXPECT_FALSE(AirportTable(ParseAirportTable("HUGE\t7e307\t0\n")).Nearest(0, 0));
}

TEST(PositionTexts, EmptyTableHasNoNearestAirport) {
  const NearestAirport none = FindNearestAirport(AirportTable(), 52.45, 4.6);
  EXPECT_EQ(none.Icao, "");
  EXPECT_EQ(none.Name, "");
  EXPECT_EQ(none.Distance, -1.0);
  EXPECT_EQ(none.Direction, "");
  EXPECT_EQ(LocationText(none), "");

  const AirportTable airports({{10, 20, "HOME", ""}});
  EXPECT_EQ(FindNearestAirport(airports, std::nan(""), 20).Icao, "");  // not a number: no airport
}

TEST(PositionTexts, LocationTextNamesTheDistanceFrom1Point5Miles) {
  const std::pair<NearestAirport, const char*> cases[] = {
      {{"EHAM", "Schiphol", 1.5, "west"}, "1.5nm west of EHAM Schiphol"},
      {{"EHAM", "Schiphol", 1.49, "west"}, "EHAM Schiphol"},
      {{"MMGU", "", 1.5, "south"}, "1.5nm south of MMGU"},
      {{"MMGU", "", 1.49, "south"}, "MMGU"},
      {{"EHAM", "Schiphol", 10.35, "northwest"}, "10.3nm northwest of EHAM Schiphol"},  // 10.35 is 10.3499...
      {{"EHAM", "Schiphol", 0, ""}, "EHAM Schiphol"},
      {{"", "", -1, ""}, ""}};
  for (const auto& [nearest, text] : cases) EXPECT_EQ(LocationText(nearest), text) << nearest.Distance;
}

TEST(PositionTexts, PositionLineJoinsWhatIsThere) {
  struct Case {
    const char *altitude, *location;
    bool latLonOn;
    const char* line;
  };
  const Case cases[] = {
      {"", "", false, ""},
      {"", "EHAM", false, "EHAM"},
      {"350ft", "", false, "350ft"},
      {"350ft", "EHAM", false, "350ft, EHAM"},
      {"", "", true, "N52* 27.00 E4* 36.00"},
      {"350ft", "EHAM", true, "350ft, EHAM, N52* 27.00 E4* 36.00"},
      {"", "EHAM", true, "EHAM, N52* 27.00 E4* 36.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PositionLine(c.altitude, c.location, "N52* 27.00", "E4* 36.00", c.latLonOn), c.line)
        << c.altitude << "|" << c.location << "|" << c.latLonOn;
  EXPECT_EQ(PositionLine("350ft", "", "", "", true), "350ft,  ");  // empty coordinates are still appended
}

TEST(PositionTexts, MakePositionTextsUsesWhatCouldBeRead) {
  const std::int32_t latitude = LatitudeHighWord(52.45);
  const std::int32_t longitude = LongitudeHighWord(4.6);

  const PositionTexts all = MakePositionTexts(1200, latitude, longitude, ShippedAirports());
  EXPECT_EQ(all.Altitude, "1200ft");
  EXPECT_EQ(all.Location, "10.4nm northwest of EHAM Amsterdam Schiphol");
  EXPECT_EQ(all.Latitude, "N52* 27.00");
  EXPECT_EQ(all.Longitude, "E4* 36.00");

  const PositionTexts noLongitude =
      MakePositionTexts(std::nullopt, latitude, std::nullopt, ShippedAirports());
  EXPECT_EQ(noLongitude.Altitude, "");
  EXPECT_EQ(noLongitude.Location, "");
  EXPECT_EQ(noLongitude.Latitude, "N52* 27.00");
  EXPECT_EQ(noLongitude.Longitude, "");

  const PositionTexts noTable = MakePositionTexts(15000, latitude, longitude, AirportTable());
  EXPECT_EQ(noTable.Altitude, "FL150");
  EXPECT_EQ(noTable.Location, "");
  EXPECT_EQ(noTable.Latitude, "N52* 27.00");
  EXPECT_EQ(noTable.Longitude, "E4* 36.00");

  // Every altitude word has its text, the extremes included.
  EXPECT_EQ(MakePositionTexts(INT32_MIN, std::nullopt, std::nullopt, AirportTable()).Altitude,
            "-2147483648ft");
  EXPECT_EQ(MakePositionTexts(INT32_MAX, std::nullopt, std::nullopt, AirportTable()).Altitude, "FL21474836");
}

TEST(PositionTexts, ALatitudeOffTheGlobeCountsAsUnreadable) {
  // 10001751 is just past 90 degrees; the longest words are at 180 degrees, never past.
  for (const std::int32_t high : {10001751, -10001751, INT32_MAX, INT32_MIN}) {
    const PositionTexts texts = MakePositionTexts(1200, high, LongitudeHighWord(4.6), ShippedAirports());
    EXPECT_EQ(texts.Latitude, "") << high;
    EXPECT_EQ(texts.Location, "") << high;
    EXPECT_EQ(texts.Longitude, "E4* 36.00");
  }
  EXPECT_EQ(MakePositionTexts(std::nullopt, 10001750, std::nullopt, ShippedAirports()).Latitude, "N90* 0.00");
}

// The same position from either simulator gives the same texts: X-Plane's single-precision
// degrees and FSUIPC's high words both resolve far below the 0.01 minute of the texts.
TEST(PositionTexts, AReadingInDegreesGivesTheTextsOfTheSameFsuipcWords) {
  const struct {
    double latitude, longitude;
    std::int32_t feet;
  } cases[] = {
      {52.45, 4.6, 12345}, {-33.9425, 151.1795, 350}, {40.6413, -73.7781, -20}, {64.8, -147.9, 9999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latitude);
    PositionReading reading;
    reading.altitudeFeet = static_cast<float>(c.feet);
    reading.latitude = static_cast<float>(c.latitude);
    reading.longitude = static_cast<float>(c.longitude);
    const PositionTexts xplane = MakePositionTexts(reading, ShippedAirports());
    const PositionTexts fsuipc = MakePositionTexts(c.feet, LatitudeHighWord(c.latitude),
                                                   LongitudeHighWord(c.longitude), ShippedAirports());
    EXPECT_EQ(xplane.Altitude, fsuipc.Altitude);
    EXPECT_EQ(xplane.Location, fsuipc.Location);
    EXPECT_EQ(xplane.Latitude, fsuipc.Latitude);
    EXPECT_EQ(xplane.Longitude, fsuipc.Longitude);
    EXPECT_NE(xplane.Location, "");
  }
}

TEST(PositionTexts, AReadingValueThatIsNoNumberOrOffTheGlobeLeavesItsTextEmpty) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double feet, latitude, longitude;
    const char* altitude;
    bool latitudeShown, longitudeShown;
  } cases[] = {
      {9999.5, 52.45, 4.6, "FL100", true, true},  // whole feet, rounded
      {-20.4, 90.0, -180.0, "-20ft", true, true},
      {nan, nan, nan, "", false, false},
      {inf, -inf, inf, "", false, false},
      {3e9, 90.001, -180.001, "", false, false},
      {-2147483648.0, -91, 181, "-2147483648ft", false, false},  // the extremes of FSUIPC's word
      {2147483647.0, 0, 0, "FL21474836", true, true},
      {-2147483648.5, 0, 0, "", true, true},  // whole feet the word cannot hold
      {2147483647.5, 0, 0, "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feet);
    const PositionTexts texts = MakePositionTexts(
        PositionReading{c.feet, c.latitude, c.longitude, {}, {}, {}, {}, {}}, ShippedAirports());
    EXPECT_EQ(texts.Altitude, c.altitude);
    EXPECT_EQ(!texts.Latitude.empty(), c.latitudeShown);
    EXPECT_EQ(!texts.Longitude.empty(), c.longitudeShown);
    EXPECT_EQ(!texts.Location.empty(), c.latitudeShown && c.longitudeShown);
  }
}

}  // namespace
