#include "track/TrackFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/support/TrackFixes.h"
#include "track/Flights.h"
#include "track/TrackFollower.h"
#include "track/UtcTime.h"

using namespace tracktest;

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
