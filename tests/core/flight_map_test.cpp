// The recorded flights on the map of a folder's snapshots: which flights of the track files go
// on it, and how GPX and KML carry them, read back by gpsbabel where it is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/support/MapFixtures.h"
#include "maps/FlightMap.h"
#include "maps/SnapMap.h"
#include "track/TrackFile.h"
#include "track/UtcTime.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kTen = 1798884000;  // 2027-01-02T10:00:00Z

// Northward from Schiphol at some 200 knots, a fix every 10 s, at 1000 ft and climbing.
std::vector<TrackFix> Leg(std::int64_t start, int fixes, double latitude) {
  std::vector<TrackFix> leg;
  for (int i = 0; i < fixes; ++i)
    leg.push_back({start + 10 * i, latitude + i * 0.0093, 4.764, 1000.0 + i * 10, {}, {}, {}});
  return leg;
}

class FlightMapTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / (std::string("glimpso-flight-map-") +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    // Two flights that the snaps' time overlaps (twenty minutes apart), one in the afternoon.
    std::vector<TrackFix> fixes = Leg(kTen, 31, 52.31);
    for (const TrackFix& fix : Leg(kTen + 25 * 60, 31, 52.6)) fixes.push_back(fix);
    for (const TrackFix& fix : Leg(kTen + 4 * 3600, 7, 52.31)) fixes.push_back(fix);
    std::ofstream out(folder_ / TrackFileName(kTen), std::ios::binary);
    out << kTrackFileHeader << "\r\n";
    for (const TrackFix& fix : fixes) out << TrackLine(fix);
    out << "2027-01-02T15:00:00Z,52.3";  // torn
  }
  void TearDown() override { fs::remove_all(folder_); }

  SnapMap Map() {
    const std::vector<ExifSnapFacts> facts = {
        SnapFactsAt(kTen + 120, 52.4), SnapFactsAt(kTen + 27 * 60, 52.7), SnapFactsAt(kTen + 40 * 60, 53.0)};
    const std::vector<std::string> names = {"a.jpg", "b.jpg", "c.jpg"};
    std::size_t next = 0;
    SnapMap map = CollectSnapMap(
        names, [&](const std::string&) { return facts[next++]; }, ShippedAirports(), false);
    const std::atomic<bool> cancel = false;
    AddMapFlights(map, ReadMapFlights(folder_.string() + "/", facts, cancel), ShippedAirports());
    return map;
  }

  fs::path folder_;
};

}  // namespace

TEST_F(FlightMapTest, TheFlightsTheSnapsOverlapAreNamedAndCounted) {
  const SnapMap map = Map();
  ASSERT_EQ(map.flights.size(), 2u);
  EXPECT_EQ(map.flights[0].name, "EHAM to EHAM, 2027-01-02 10:00-10:05 UTC");
  EXPECT_EQ(map.flights[0].fixes.size(), 31u);
  EXPECT_EQ(map.flights[1].fixes.size(), 31u);
  EXPECT_EQ(FlightOf(map, map.snaps[0]), &map.flights[0]);
  EXPECT_EQ(FlightOf(map, map.snaps[1]), &map.flights[1]);
  EXPECT_EQ(FlightOf(map, map.snaps[2]), nullptr);
  EXPECT_EQ(SnapMapSavedText(map, "C:\\m.kml"), "Map of 3 snaps and 2 flights saved to C:\\m.kml");
  EXPECT_EQ(map.snaps[0].aircraft, "B738 PH-BXA");

  const std::string gpx = WriteGpx(map, "m");
  EXPECT_EQ(Count(gpx, "<trk>"), 2u);
  EXPECT_EQ(Count(gpx, "<trkpt "), 62u);
  EXPECT_NE(gpx.find("<name>EHAM to EHAM, 2027-01-02 10:00-10:05 UTC</name>"), std::string::npos);
  EXPECT_NE(gpx.find("<desc>" + map.snaps[0].positionLine + "\nB738 PH-BXA</desc>"), std::string::npos);

  const std::string kml = WriteKml(map, "m");
  EXPECT_EQ(Count(kml, "<Folder>"), 2u);
  EXPECT_EQ(Count(kml, "<gx:coord>"), 62u);
  EXPECT_EQ(Count(kml, "<LineString>"), 0u) << "the flights are the path";
  // The first snap inside the first folder, the last outside every folder.
  EXPECT_LT(kml.find("<name>a.jpg</name>"), kml.find("</Folder>"));
  EXPECT_GT(kml.find("<name>c.jpg</name>"), kml.rfind("</Folder>"));
}

TEST_F(FlightMapTest, NoTrackOrNoTimeNoFlights) {
  fs::remove(folder_ / TrackFileName(kTen));
  EXPECT_TRUE(Map().flights.empty());
  ExifSnapFacts untimed = SnapFactsAt(kTen, 52.4);
  untimed.taken.clear();
  const std::atomic<bool> cancel = false;
  EXPECT_TRUE(ReadMapFlights(folder_.string() + "/", {untimed}, cancel).empty());
}

#ifndef _WIN32
TEST_F(FlightMapTest, GpsbabelReadsEachFlightsPointsInOrder) {
  if (std::system("gpsbabel -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "gpsbabel is not installed";
  const SnapMap map = Map();
  for (const char* format : {"gpx", "kml"}) {
    SCOPED_TRACE(format);
    const std::string file = (folder_ / (std::string("m.") + format)).string();
    std::ofstream(file, std::ios::binary)
        << WriteSnapMap(map, format[0] == 'g' ? MapFormat::Gpx : MapFormat::Kml, "m");
    const std::string tracks = CommandOutput("gpsbabel -t -i " + std::string(format) + " -f '" + file +
                                             "' -o unicsv,utc=0 -F - 2>&1");
    // A header and a line per fix, in the order flown.
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = tracks.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(tracks.substr(at, end - at));
    ASSERT_EQ(lines.size(), 63u) << tracks;
    EXPECT_NE(lines[1].find("52.310000"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("10:00:00"), std::string::npos) << lines[1];
    EXPECT_NE(lines[62].find("10:30:00"), std::string::npos) << lines[62];
    const std::string waypoints = CommandOutput("gpsbabel -w -i " + std::string(format) + " -f '" + file +
                                                "' -o unicsv,utc=0 -F - 2>&1");
    EXPECT_EQ(Count(waypoints, "\n"), 4u) << waypoints;  // a header and the three snaps
  }
}
#endif
