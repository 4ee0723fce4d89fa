// The flight's track: the checks a fix passes, the track file's lines and its reader against
// damaged and hostile files, the motion derived from consecutive fixes, and the flights.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/support/ShippedAirportTable.h"
#include "track/Flights.h"
#include "track/TrackFile.h"
#include "track/TrackFollower.h"
#include "track/UtcTime.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 2027-01-02T10:12:00Z
constexpr std::int64_t kTen12 = 1798884720;

TrackFix Fix(std::int64_t seconds, double latitude, double longitude) {
  return {seconds, latitude, longitude, {}, {}, {}, {}};
}

std::vector<TrackFix> Read(const std::string& text, std::size_t piece = 7) {
  TrackReader reader;
  for (std::size_t at = 0; at < text.size(); at += piece)
    reader.Feed(std::string_view(text).substr(at, piece));
  return reader.Finish();
}

const AirportTable& Airports() {
  static const AirportTable table(ParseAirportTable(ShippedAirportTableBytes()));
  return table;
}

TEST(UtcTime, TextsOfAMomentAndBack) {
  EXPECT_EQ(IsoUtcText(kTen12), "2027-01-02T10:12:00Z");
  EXPECT_EQ(UtcDateText(kTen12), "2027-01-02");
  EXPECT_EQ(UtcClockText(kTen12 + 59), "10:12");
  EXPECT_EQ(ParseIsoUtcText("2027-01-02T10:12:00Z"), kTen12);
  EXPECT_EQ(ParseIsoUtcText("2028-02-29T23:59:59Z"), ParseIsoUtcText("2028-03-01T00:00:00Z").value() - 1);
  for (const char* bad : {"2027-02-29T00:00:00Z", "2027-01-02 10:12:00Z", "2027-01-02T24:00:00Z",
                          "1969-12-31T23:59:59Z", "2027-01-02T10:12:00", "2027-1-02T10:12:00Z"})
    EXPECT_FALSE(ParseIsoUtcText(bad)) << bad;
}

TEST(TrackFix, ChecksLeaveOutWhatIsNoValue) {
  EXPECT_FALSE(CheckedFix(Fix(kTen12, 90.5, 0)));
  EXPECT_FALSE(CheckedFix(Fix(kTen12, 0, -180.01)));
  EXPECT_FALSE(CheckedFix(Fix(kTen12, kNaN, 0)));
  TrackFix fix = Fix(kTen12, 52, 4);
  fix.altitudeFeet = 1e30;
  fix.headingDegrees = 1e30;
  fix.trackDegrees = -90;
  fix.groundSpeedKnots = kNaN;
  const std::optional<TrackFix> checked = CheckedFix(fix);
  ASSERT_TRUE(checked);
  EXPECT_FALSE(checked->altitudeFeet);
  EXPECT_FALSE(checked->headingDegrees);
  EXPECT_EQ(checked->trackDegrees, 270.0);
  EXPECT_FALSE(checked->groundSpeedKnots);
}

TEST(TrackFix, MotionFromConsecutiveFixes) {
  // A third of a minute of arc of latitude northward in 10 s: 120 knots, due north.
  const TrackFix from = Fix(kTen12, 52.0, 4.0);
  const TrackFix north = WithDerivedMotion(Fix(kTen12 + 10, 52.0 + 1.0 / 180, 4.0), from);
  EXPECT_NEAR(north.groundSpeedKnots.value(), 120.0, 0.1);
  EXPECT_NEAR(north.trackDegrees.value(), 0.0, 0.01);
  // Westward across the 180th meridian.
  const TrackFix west = WithDerivedMotion(Fix(kTen12 + 1, 0.0, 179.9995), Fix(kTen12, 0.0, -179.9995));
  EXPECT_NEAR(west.trackDegrees.value(), 270.0, 0.01);
  // Standing still: a speed of 0 and no track; too long ago or a jump: nothing.
  const TrackFix still = WithDerivedMotion(Fix(kTen12 + 1, 52, 4), from);
  EXPECT_EQ(still.groundSpeedKnots, 0.0);
  EXPECT_FALSE(still.trackDegrees);
  EXPECT_FALSE(WithDerivedMotion(Fix(kTen12 + 11, 52.01, 4), from).groundSpeedKnots);
  EXPECT_FALSE(WithDerivedMotion(Fix(kTen12 + 1, 53, 4), from).groundSpeedKnots);
  // What the simulator gave stays.
  TrackFix given = Fix(kTen12 + 30, 52.0 + 1.0 / 60, 4.0);
  given.trackDegrees = 5.0;
  given.groundSpeedKnots = 118.0;
  EXPECT_EQ(WithDerivedMotion(given, from).trackDegrees, 5.0);
}

TEST(TrackFile, NameAndLineReadBack) {
  EXPECT_EQ(TrackFileName(kTen12), "glimpso-track-2027-01-02.csv");
  TrackFix fix = Fix(kTen12, 52.308052, -4.764167);
  fix.altitudeFeet = -11;
  fix.groundSpeedKnots = 0;
  EXPECT_EQ(TrackLine(fix), "2027-01-02T10:12:00Z,52.3080520,-4.7641670,-11,,,0.0\r\n");
  fix.headingDegrees = 241.5;
  fix.trackDegrees = 240.9;
  const std::optional<TrackFix> back = ParseTrackLine(TrackLine(fix).substr(0, TrackLine(fix).size() - 2));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->utcSeconds, kTen12);
  EXPECT_EQ(back->latitude, 52.308052);
  EXPECT_EQ(back->headingDegrees, 241.5);
  EXPECT_EQ(back->trackDegrees, 240.9);
}

TEST(TrackFile, ReaderKeepsTheSoundFixesOnly) {
  const std::string good1 = "2027-01-02T10:12:00Z,52.3,4.7,100,,,\r\n";
  const std::string good2 = "2027-01-02T10:12:01Z,52.3,4.7,110,,,\n";
  const std::string good3 = "2027-01-02T10:12:05Z,52.3,4.7,120,90.0,91.0,120.0\r\n";
  struct Case {
    const char* what;
    std::string text;
    std::size_t fixes;
  } cases[] = {
      {"header and three fixes", std::string(kTrackFileHeader) + "\r\n" + good1 + good2 + good3, 3},
      {"torn last line", good1 + good2 + "2027-01-02T10:12:07Z,52.3,4.", 2},
      {"torn line, then the next run's fixes", good1 + "2027-01-02T10:1" + good2 + good3, 2},
      {"NaN", good1 + "2027-01-02T10:12:02Z,nan,4.7,,,,\n" + good3, 2},
      {"NaN speed", good1 + "2027-01-02T10:12:02Z,52.3,4.7,,,,nan\n" + good3, 2},
      {"off the globe", good1 + "2027-01-02T10:12:02Z,91.0,4.7,,,,\n" + good3, 2},
      {"a heading no one writes", good1 + "2027-01-02T10:12:02Z,52.3,4.7,,1000000,,\n" + good3, 2},
      {"exponent", good1 + "2027-01-02T10:12:02Z,5.2e1,4.7,,,,\n" + good3, 2},
      {"time backwards", good2 + good1 + good3, 2},
      {"time duplicated", good1 + good1 + good3, 2},
      {"too few fields", good1 + "2027-01-02T10:12:02Z,52.3,4.7,,,\n" + good3, 2},
      {"too many fields", good1 + "2027-01-02T10:12:02Z,52.3,4.7,,,,,\n" + good3, 2},
      {"overlong line", good1 + std::string(100000, '7') + "\n" + good3, 2},
      {"control characters and blanks", good1 + "\x01\x02 \t\r\n\n" + good3, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.text).size(), c.fixes) << c.what;
    EXPECT_EQ(Read(c.text, c.text.size()).size(), c.fixes) << c.what << ", in one piece";
  }
}

TEST(TrackFile, ReaderTakesOnlyItsDay) {
  TrackReader reader(UtcDayOf(kTen12));
  reader.Feed(
      "2027-01-01T23:59:59Z,52.3,4.7,,,,\n2027-01-02T00:00:00Z,52.3,4.7,,,,\n2027-01-03T00:00:00Z,52.3,4.7,,,"
      ",\n");
  const std::vector<TrackFix> fixes = reader.Finish();
  ASSERT_EQ(fixes.size(), 1u);
  EXPECT_EQ(IsoUtcText(fixes[0].utcSeconds), "2027-01-02T00:00:00Z");
}

// 20 MB of one endless line and of short junk lines: the reader keeps nothing of either beyond
// its own line, and the sound fix behind them still comes in.
TEST(TrackFile, JunkFilesCostNoMemory) {
  const auto path = std::filesystem::temp_directory_path() / "glimpso-track-junk-test.csv";
  for (const std::string& unit : {std::string("0123456789"), std::string("junk,1,2\n")}) {
    {
      std::ofstream out(path, std::ios::binary);
      for (int i = 0; i < 2'000'000; ++i) out << unit;
      out << "\n2027-01-02T10:12:00Z,52.3,4.7,,,,\n";
    }
    const std::vector<TrackFix> fixes = ReadTrackFile(path.string(), std::nullopt);
    EXPECT_EQ(fixes.size(), 1u);
    EXPECT_LE(fixes.capacity(), 16u);
  }
  std::filesystem::remove(path);
  EXPECT_TRUE(ReadTrackFile(path.string(), std::nullopt).empty());
}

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
TEST(TrackFollower, WhichFixesGoIntoTheTrack) {
  TrackFollower follower;
  const auto times = [](const std::vector<TrackFix>& fixes) {
    std::vector<std::int64_t> t;
    for (const TrackFix& fix : fixes) t.push_back(fix.utcSeconds - kTen12);
    return t;
  };
  using Times = std::vector<std::int64_t>;
  EXPECT_EQ(times(follower.Take(Fix(kTen12, 52, 4), 100.0)), Times{0});
  EXPECT_EQ(times(follower.Take(Fix(kTen12, 52, 4), 100.4)), Times{}) << "the same second";
  // A thirtieth of a mile north, read 1.0 s later though in the second after next: 120 knots, not 60.
  const std::vector<TrackFix> next = follower.Take(Fix(kTen12 + 2, 52 + 1.0 / 180 / 10, 4), 101.0);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_NEAR(next[0].groundSpeedKnots.value(), 120.0, 0.5);
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 3, 51.47, -0.46), 102.0)), Times{}) << "a jump, held";
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 4, 52, 4), 103.0)), Times{4}) << "a glitch: back on track";
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 5, 51.47, -0.46), 104.0)), Times{}) << "a jump, held";
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 6, 51.4701, -0.46), 105.0)), Times({5, 6})) << "a new situation";
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 7, 51.4702, -0.46), 106.0)), Times{7});
}

}  // namespace
