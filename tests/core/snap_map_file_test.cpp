#include "maps/SnapMapFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

SnapMap Flight(int snaps, const std::string& overlay) {
  SnapMap map;
  for (int i = 0; i < snaps; ++i) {
    MapSnap snap;
    snap.fileName = "Geo-" + std::to_string(i) + ".jpg";
    snap.latitude = 50 + i * 0.01;
    snap.longitude = 4;
    snap.altitudeMetres = 3000;
    snap.utcSeconds = 1'800'000'000 + i;
    snap.overlay = overlay;
    snap.positionLine = "FL100, 10nm north of EHAM Schiphol";
    map.snaps.push_back(snap);
  }
  map.withoutPosition = 2;
  return map;
}

// A folder that would make a larger file is mapped as far as the bound goes, from its first
// snap on, and the status says how many were left out and why.
TEST(SnapMapFile, AMapIsCutToItsBoundAndSaysSo) {
  for (const MapFormat format : {MapFormat::Kml, MapFormat::Gpx}) {
    const std::string overlay(4000, '&');  // the worst a description of ours can be
    SnapMap whole = Flight(40, overlay);
    const std::size_t wholeBytes = WriteSnapMap(whole, format, "Geo-map").size();
    for (const std::size_t bound : {wholeBytes / 3, wholeBytes / 2 + 7, std::size_t{1000}}) {
      SnapMap map = Flight(40, overlay);
      FitSnapMap(map, format, "Geo-map", bound);
      EXPECT_LE(WriteSnapMap(map, format, "Geo-map").size(), bound);
      EXPECT_LT(map.snaps.size(), 40u);
      EXPECT_GT(map.snaps.size() + 2, 40u * bound / wholeBytes) << "about as many as fit";
      EXPECT_EQ(map.snaps.size() + map.beyondSizeLimit, 40u);
      if (!map.snaps.empty()) EXPECT_EQ(map.snaps[0].fileName, "Geo-0.jpg");
    }
    SnapMap fits = Flight(40, overlay);
    FitSnapMap(fits, format, "Geo-map");
    EXPECT_EQ(fits.snaps.size(), 40u);
    EXPECT_EQ(fits.beyondSizeLimit, 0u);
  }
  SnapMap map = Flight(3, "x");
  map.beyondSizeLimit = 120;
  EXPECT_EQ(
      SnapMapSavedText(map, "C:\\f\\Geo-map.kml"),
      "Map of 3 snaps saved to C:\\f\\Geo-map.kml; 2 snaps without a position left out; 120 snaps after them "
      "left out: a map file holds at most 64 MB");
}

// A map saved beside its pictures links them relatively, so the folder can move as a whole; one
// saved elsewhere links them where they are, as file URLs.
TEST(SnapMapFile, PictureLinksOpenWhereverTheMapIsSaved) {
  const struct {
    const char* pictures;
    const char* map;
    const char* links;
  } cases[] = {
      {"C:\\Users\\Me\\Pictures\\Glimpso", "C:\\Users\\Me\\Pictures\\Glimpso\\Geo-map.kml", ""},
      {"C:\\Users\\Me\\Pictures\\Glimpso\\", "c:\\users\\me\\PICTURES\\glimpso\\Geo-map.kml", ""},
      {"C:\\Users\\Me\\Pictures\\Glimpso", "C:\\Users\\Me\\Desktop\\Geo-map.kml",
       "file:///C:/Users/Me/Pictures/Glimpso/"},
      {"D:\\Flüge & Bilder\\100%", "C:\\m.gpx", "file:///D:/Fl%C3%BCge%20%26%20Bilder/100%25/"},
      {"\\\\server\\share\\Snaps", "C:\\m.kml", "file://server/share/Snaps/"},
      {"C:\\", "D:\\m.kml", "file:///C:/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PictureLinksFor(c.pictures, c.map), c.links) << c.pictures << " " << c.map;

  SnapMap map = Flight(1, "");
  map.pictureLinks = PictureLinksFor("C:\\Snaps", "D:\\m.kml");
  EXPECT_NE(WriteKml(map, "m").find("<img src=\"file:///C:/Snaps/Geo-0.jpg\""), std::string::npos);
  EXPECT_NE(WriteGpx(map, "m").find("<link href=\"file:///C:/Snaps/Geo-0.jpg\">"), std::string::npos);
}

}  // namespace
