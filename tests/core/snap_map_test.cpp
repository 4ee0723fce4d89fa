// The map of a folder's snapshots: which snapshots go on it, in what order, and the KML and GPX
// documents written from them, read back by gpsbabel where it is installed.
#include "maps/SnapMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "core/support/MapFixtures.h"

namespace {

// A listed file as its EXIF block reads.
struct Listed {
  Listed(std::string name, std::optional<GpsFix> gps, std::string taken, std::string offset = "+00:00",
         std::string overlay = "")
      : name(std::move(name)),
        gps(gps),
        taken(std::move(taken)),
        offset(std::move(offset)),
        overlay(std::move(overlay)) {}
  std::string name;
  std::optional<GpsFix> gps;
  std::string taken;
  std::string offset;
  std::string overlay;
};

SnapMap Collect(const std::vector<Listed>& files, bool latLon = false) {
  std::map<std::string, ExifSnapFacts> facts;
  std::vector<std::string> names;
  for (const Listed& f : files) {
    names.push_back(f.name);
    facts[f.name] = {f.gps, f.taken, f.offset, f.overlay, {}, {}};
  }
  int reads = 0;
  SnapMap map = CollectSnapMap(
      names,
      [&](const std::string& name) {
        ++reads;
        return facts.at(name);
      },
      ShippedAirports(), latLon);
  EXPECT_EQ(reads, static_cast<int>(files.size())) << "each file is read once";
  return map;
}

std::vector<std::string> Names(const SnapMap& map) {
  std::vector<std::string> names;
  for (const MapSnap& snap : map.snaps) names.push_back(snap.fileName);
  return names;
}

// The table of the documents: both hemispheres, the poles, both sides of the 180th meridian,
// below sea level, names with markup characters and Cyrillic, one without a time.
const std::vector<Listed> kFlight = {
    {"Geo-001.jpg", GpsFix{52.45, 4.6, 3762.756}, "2026:12:16 23:10:05", "+01:00", "Over the dunes"},
    {"Tom & Jerry <1>.jpg", GpsFix{-33.946111, 151.177222, 6.0}, "2026:12:16 22:20:00", "+00:00",
     "\"Sydney\" 'o'"},
    {"Полёт.jpg", GpsFix{90.0, 0.0, 2835.0}, "2026:12:16 22:30:00", "+00:00", "Северный полюс"},
    {"South pole.jpg", GpsFix{-90.0, -45.0, 2835.0}, "2026:12:16 22:40:00", "+00:00", ""},
    {"east.jpg", GpsFix{-16.5, 180.0, 100.0}, "2026:12:16 22:50:00", "+00:00", ""},
    {"west.jpg", GpsFix{-16.5, -179.9999, 100.0}, "2026:12:16 23:00:00", "+00:00", ""},
    {"dead sea.jpg", GpsFix{31.5, 35.5, -429.77}, "", "", "no time"},
};

}  // namespace

TEST(SnapMap, ExifTimesWithTheirOffsetsGiveUtc) {
  const struct {
    const char* taken;
    const char* offset;
    std::optional<std::int64_t> utc;
  } cases[] = {
      {"1970:01:01 00:00:00", "+00:00", 0},
      {"2026:12:16 23:10:05", "+01:00", 1797459005},
      {"2026:12:16 11:40:05", "-10:30", 1797459005},
      {"2028:02:29 12:00:00", "+00:00", 1835438400},
      {"2199:12:31 23:59:59", "+14:00", 7258067999},
      {"2027:02:29 12:00:00", "+00:00", std::nullopt},  // no leap year
      {"9999:12:31 23:59:59", "+00:00", std::nullopt},
      {"1969:12:31 23:59:59", "+00:00", std::nullopt},
      {"2026:13:01 00:00:00", "+00:00", std::nullopt},
      {"2026:12:16 24:00:00", "+00:00", std::nullopt},
      {"2026:12:16 23:10:05", "+14:01", std::nullopt},
      {"2026:12:16 23:10:05", "", std::nullopt},
      {"", "+00:00", std::nullopt},
      {"2026:12:16 23:1x:05", "+00:00", std::nullopt},
      {"2026-12-16 23:10:05", "+00:00", std::nullopt},
      {"    :  :     :  :  ", "+00:00", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExifUtcSeconds(c.taken, c.offset), c.utc) << c.taken << " " << c.offset;
  }
  EXPECT_EQ(IsoUtcText(1797459005), "2026-12-16T22:10:05Z");
  EXPECT_EQ(IsoUtcText(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(IsoUtcText(7258067999), "2199-12-31T09:59:59Z");
}

TEST(SnapMap, XmlTextEscapesMarkupAndReplacesWhatXmlCannotHold) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"Tom & Jerry <1> \"a\" 'b'", "Tom &amp; Jerry &lt;1&gt; &quot;a&quot; &apos;b&apos;"},
      {"Полёт 日本 🛩", "Полёт 日本 🛩"},
      {"tab\tnew\nline\r", "tab\tnew\nline\r"},
      {std::string("nul\0bell\a", 9), "nul" + fffd + "bell" + fffd},
      {"\x1B[0m", fffd + "[0m"},
      {"cut \xD0", "cut " + fffd},                      // a character cut short
      {"\xC0\xAF", fffd + fffd},                        // overlong '/'
      {"\xED\xA0\x80", fffd + fffd + fffd},             // a surrogate
      {"\xEF\xBF\xBE", fffd + fffd + fffd},             // U+FFFE
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // beyond U+10FFFF
      {"\xFF\xFE", fffd + fffd},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlText(c.in), c.out) << c.in;
  EXPECT_EQ(RelativeLink("Tom & Jerry <1>.jpg"), "Tom%20%26%20Jerry%20%3C1%3E.jpg");
  EXPECT_EQ(RelativeLink("Полёт.jpg"), "%D0%9F%D0%BE%D0%BB%D1%91%D1%82.jpg");
}

// In time order; one without a time stays after the one before it in the listing.
TEST(SnapMap, SnapsComeInTheOrderTheyWereTaken) {
  const GpsFix here{10, 20, 30};
  const SnapMap map = Collect({
      {"a-untimed-first.jpg", here, ""},
      {"b.jpg", here, "2026:12:16 10:00:00", "+00:00"},
      {"c-untimed.jpg", here, "9999:01:01 00:00:00"},
      {"d.jpg", here, "2026:12:16 09:00:00", "+00:00"},
      {"e.jpg", here, "2026:12:16 11:00:00", "+02:00"},  // 09:00 UTC as well: after d by the listing
      {"f-no-position.jpg", std::nullopt, "2026:12:16 08:00:00", "+00:00"},
  });
  EXPECT_EQ(Names(map),
            (std::vector<std::string>{"a-untimed-first.jpg", "d.jpg", "e.jpg", "b.jpg", "c-untimed.jpg"}));
  EXPECT_EQ(map.withoutPosition, 1u);
  EXPECT_FALSE(map.snaps[0].utcSeconds);
  EXPECT_FALSE(map.snaps[4].utcSeconds) << "a year of 9999 is no time";
}

// A file whose tags lie is left out or loses the part that lies; nothing off the globe is written.
TEST(SnapMap, PositionsOffTheGlobeAreLeftOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const SnapMap map = Collect({
      {"nan.jpg", GpsFix{nan, 4.6, 10.0}, "2026:12:16 10:00:00"},
      {"north.jpg", GpsFix{90.0001, 4.6, 10.0}, "2026:12:16 10:00:00"},
      {"east.jpg", GpsFix{52.0, 180.5, 10.0}, "2026:12:16 10:00:00"},
      {"inf.jpg", GpsFix{52.0, -inf, 10.0}, "2026:12:16 10:00:00"},
      {"high.jpg", GpsFix{52.0, 4.0, 4e9}, "2026:12:16 10:00:00"},
      {"no-altitude.jpg", GpsFix{52.0, 4.0, nan}, "2026:12:16 10:01:00"},
      {"none.jpg", std::nullopt, "2026:12:16 10:00:00"},
  });
  EXPECT_EQ(Names(map), (std::vector<std::string>{"high.jpg", "no-altitude.jpg"}));
  EXPECT_EQ(map.withoutPosition, 5u);
  for (const MapSnap& snap : map.snaps) EXPECT_FALSE(snap.altitudeMetres) << snap.fileName;
  for (MapFormat format : {MapFormat::Kml, MapFormat::Gpx}) {
    const std::string doc = WriteSnapMap(map, format, "x");
    for (const std::string number : {"nan", "inf"}) {
      for (const std::string& around : {"," + number, number + ",", "\"" + number, ">" + number}) {
        EXPECT_EQ(doc.find(around), std::string::npos) << doc;
      }
    }
  }
}

// The line the capture drew, made again from the tags and the airport table.
TEST(SnapMap, TheDescriptionHoldsThePositionLineAndTheOverlay) {
  const SnapMap plain = Collect({kFlight[0]});
  ASSERT_EQ(plain.snaps.size(), 1u);
  EXPECT_EQ(plain.snaps[0].positionLine, "FL123, 10.4nm northwest of EHAM Amsterdam Schiphol");
  const SnapMap withLatLon = Collect({kFlight[0]}, true);
  EXPECT_EQ(withLatLon.snaps[0].positionLine,
            "FL123, 10.4nm northwest of EHAM Amsterdam Schiphol, N52* 27.00 E4* 36.00");
  EXPECT_NE(WriteGpx(plain, "m")
                .find("<desc>FL123, 10.4nm northwest of EHAM Amsterdam Schiphol\nOver the dunes</desc>"),
            std::string::npos);
  EXPECT_NE(
      WriteKml(plain, "m")
          .find("<description><![CDATA[<p>FL123, 10.4nm northwest of EHAM Amsterdam Schiphol</p><p>Over "
                "the dunes</p><img src=\"Geo-001.jpg\" width=\"480\"/>]]></description>"),
      std::string::npos);
  // The overlay's markup is escaped once, for the balloon's HTML; the CDATA section cannot end early.
  SnapMap marked = plain;
  marked.snaps[0].overlay = "Tom & Jerry ]]> <b>";
  const std::string kml = WriteKml(marked, "m");
  EXPECT_NE(kml.find("<p>Tom &amp; Jerry ]]&gt; &lt;b&gt;</p>"), std::string::npos) << kml;
}

TEST(SnapMap, TheDocumentsCarryEveryPointAsTheTagsGiveIt) {
  const SnapMap map = Collect(kFlight);
  ASSERT_EQ(map.snaps.size(), 7u);
  EXPECT_EQ(map.snaps[6].fileName, "dead sea.jpg") << "untimed, after the one before it in the listing";
  const std::string kml = WriteKml(map, "Geo-map");
  const std::string gpx = WriteGpx(map, "Geo-map");
  // Seven decimals; west stays west across the 180th meridian; GPX writes 180 east as -180.
  for (const char* piece :
       {"<coordinates>151.1772220,-33.9461110,6.00</coordinates>",
        "<coordinates>0.0000000,90.0000000,2835.00", "<coordinates>-45.0000000,-90.0000000,2835.00",
        "<coordinates>180.0000000,-16.5000000,100.00", "<coordinates>-179.9999000,-16.5000000,100.00",
        "<coordinates>35.5000000,31.5000000,-429.77", "<name>Tom &amp; Jerry &lt;1&gt;.jpg</name>",
        "<name>Полёт.jpg</name>", "<when>2026-12-16T22:10:05Z</when>",
        "<altitudeMode>absolute</altitudeMode>",
        "        180.0000000,-16.5000000,100.00\n        -179.9999000,-16.5000000,100.00\n"}) {
    EXPECT_NE(kml.find(piece), std::string::npos) << piece;
  }
  for (const char* piece :
       {"<wpt lat=\"-16.5000000\" lon=\"-180.0000000\">", "<ele>-429.77</ele>",
        "<time>2026-12-16T22:10:05Z</time>", "<link href=\"Tom%20%26%20Jerry%20%3C1%3E.jpg\">",
        "<desc>9301ft, 448.9nm north of CYLT Alert\nСеверный полюс</desc>",
        "&quot;Sydney&quot; &apos;o&apos;"}) {
    EXPECT_NE(gpx.find(piece), std::string::npos) << piece;
  }
  EXPECT_EQ(MapFormatOf("a.GPX", MapFormat::Kml), MapFormat::Gpx);
  EXPECT_EQ(MapFormatOf("a.kml", MapFormat::Gpx), MapFormat::Kml);
  EXPECT_EQ(MapFormatOf("gpx", MapFormat::Gpx), MapFormat::Gpx);
  EXPECT_EQ(MapFormatOf("a.map", MapFormat::Kml), MapFormat::Kml);
}

TEST(SnapMap, TheStatusSaysWhatWasWritten) {
  SnapMap map;
  map.snaps.resize(38);
  map.withoutPosition = 4;
  EXPECT_EQ(SnapMapSavedText(map, "C:\\f\\Geo-map.kml"),
            "Map of 38 snaps saved to C:\\f\\Geo-map.kml; 4 snaps without a position left out");
  map.snaps.resize(1);
  map.withoutPosition = 0;
  EXPECT_EQ(SnapMapSavedText(map, "m.gpx"), "Map of 1 snap saved to m.gpx");
  map.withoutPosition = 1;
  EXPECT_EQ(SnapMapSavedText(map, "m.gpx"),
            "Map of 1 snap saved to m.gpx; 1 snap without a position left out");
}

// --- read back by a real reader

#ifndef _WIN32
namespace {

struct ReadPoint {
  double latitude, longitude, altitude;
  std::string name, time;
};

// The records of a CSV text, each a list of fields: a quoted field may hold commas, line breaks
// and doubled quotes.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else if (c == '\n' && !quoted) {
      records.push_back(fields);
      fields.assign(1, {});
    } else if (c != '\r' || quoted) {
      fields.back() += c;
    }
  }
  return records;
}

// The points gpsbabel reads from the file, waypoints or track points, as "unicsv" lists them.
std::vector<ReadPoint> GpsbabelPoints(const std::string& format, const std::string& file, bool track) {
  const std::string csv = CommandOutput("gpsbabel " + std::string(track ? "-t " : "-w ") + "-i " + format +
                                        " -f '" + file + "' -o unicsv,utc=0 -F - 2>&1");
  const std::vector<std::vector<std::string>> records = CsvRecords(csv);
  std::vector<ReadPoint> points;
  for (std::size_t r = 1; r < records.size(); ++r) {
    std::map<std::string, std::string> row;
    for (std::size_t column = 0; column < records[0].size() && column < records[r].size(); ++column)
      row[records[0][column]] = records[r][column];
    points.push_back({std::atof(row["Latitude"].c_str()), std::atof(row["Longitude"].c_str()),
                      std::atof(row["Altitude"].c_str()), row["Name"], row["Date"] + "T" + row["Time"]});
  }
  return points;
}

}  // namespace
#endif

TEST(SnapMap, GpsbabelReadsTheSamePointsInTheSameOrder) {
#ifdef _WIN32
  GTEST_SKIP() << "gpsbabel runs on the build machine, not under Wine";
#else
  if (std::system("gpsbabel -V >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "gpsbabel is not installed (Debian package gpsbabel; scripts/setup.sh installs it)";
  // Names without a comma: unicsv lists them as they are.
  std::vector<Listed> files = kFlight;
  const SnapMap map = Collect(files);
  const auto folder = std::filesystem::temp_directory_path() / ("snap_map_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const MapFormat format : {MapFormat::Kml, MapFormat::Gpx}) {
    const bool kml = format == MapFormat::Kml;
    const std::string file = (folder / (kml ? "m.kml" : "m.gpx")).string();
    std::ofstream(file, std::ios::binary) << WriteSnapMap(map, format, "Geo-map");
    for (const bool track : {false, true}) {
      if (kml && track) continue;  // gpsbabel reads a KML path's points only as a route
      SCOPED_TRACE(file + (track ? " track" : " waypoints"));
      const std::vector<ReadPoint> read = GpsbabelPoints(kml ? "kml" : "gpx", file, track);
      ASSERT_EQ(read.size(), map.snaps.size());
      for (std::size_t i = 0; i < read.size(); ++i) {
        const MapSnap& snap = map.snaps[i];
        SCOPED_TRACE(snap.fileName);
        EXPECT_NEAR(read[i].latitude, snap.latitude, 1e-6);
        EXPECT_NEAR(std::remainder(read[i].longitude - snap.longitude, 360.0), 0.0, 1e-6);
        EXPECT_NEAR(read[i].altitude, snap.altitudeMetres.value_or(0), 0.051);  // listed to 0.1 m
        if (!track) {
          EXPECT_EQ(read[i].name, snap.fileName);
        }
        if (snap.utcSeconds) {
          EXPECT_EQ(read[i].time,
                    IsoUtcText(*snap.utcSeconds).substr(0, 19).replace(4, 1, "/").replace(7, 1, "/"));
        }
      }
    }
  }
  std::filesystem::remove_all(folder);
#endif
}
