#pragma once

// The map of a folder's snapshots: those whose EXIF block says where they were taken, in the
// order they were taken, written as a Google Earth file (KML 2.2) or a GPS exchange file
// (GPX 1.1) with one point per snapshot and the path through them. Plain text work: the files
// are read through a function the caller passes, the document is returned as bytes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/ExifGpsReader.h"
#include "maps/FlightMap.h"
#include "position/AirportTable.h"
#include "track/UtcTime.h"  // IsoUtcText

// One snapshot on the map.
struct MapSnap {
  std::string fileName;  // as listed: the bare name, UTF-8
  double latitude = 0;   // degrees, north positive; on the globe
  double longitude = 0;  // degrees, east positive; on the globe
  std::optional<double> altitudeMetres;
  std::optional<std::int64_t> utcSeconds;  // when it was taken, seconds since 1970 in UTC
  std::string positionLine;                // the simulator line, as the capture drew it
  std::string overlay;                     // the picture's description: its overlay text
  std::string aircraft;                    // the picture's Model: "B738 PH-BXA"
  bool withPicture = true;                 // linked in its balloon: false for one an archive lacks
};

struct SnapMap {
  std::vector<MapSnap> snaps;       // in the order they were taken
  std::size_t withoutPosition = 0;  // listed snapshots left out: no position, or a false one
  std::size_t beyondSizeLimit = 0;  // the last ones, left out to keep the file within its bound
  // In a Google Earth archive (KmzArchive.h): the last ones, left out to keep it within its
  // bound, and those on the map whose picture could not be read.
  std::size_t beyondArchiveLimit = 0;
  std::size_t picturesLeftOut = 0;
  std::string pictureLinks;  // before each picture's link: empty beside the map, else a folder's URL
  // The recorded flights the snapshots' time overlaps (FlightMap.h); without them the path runs
  // through the snapshots.
  std::vector<MapFlight> flights;
};

// Kmz: the KML and the pictures in one Google Earth archive (KmzArchive.h); its document is
// the KML, which WriteSnapMap and FitSnapMap make for it.
enum class MapFormat { Kml, Gpx, Kmz };

// Seconds since 1970 in UTC of an EXIF time ("2026:12:16 23:10:05") and its offset ("+01:00");
// nothing when either is missing or no sound time: a calendar date from 1970 to 2199, a clock
// time, an offset within 14 hours.
std::optional<std::int64_t> ExifUtcSeconds(std::string_view taken, std::string_view offset);

// The snapshots of the listing (bare names, in the listing's order) that have a position, each
// read once with readExif. A position off the globe or no number counts as none. They are put in
// the order of their time; one without a time stays right after the snapshot before it in the
// listing (first, when none before it has a time). positionLine is remade as the capture makes
// it, from the position and the airport table, with latitude and longitude when latLon is set.
SnapMap CollectSnapMap(const std::vector<std::string>& names,
                       const std::function<ExifSnapFacts(const std::string& name)>& readExif,
                       const AirportTable& airports, bool latLon);

// The document; title names it (the map file's name without extension). Every text is turned
// into well-formed XML: markup characters escaped, invalid UTF-8 and the characters XML 1.0
// forbids replaced by U+FFFD.
std::string WriteKml(const SnapMap& map, std::string_view title);
std::string WriteGpx(const SnapMap& map, std::string_view title);
std::string WriteSnapMap(const SnapMap& map, MapFormat format, std::string_view title);

// The format of a map file: by the name's extension, ".kml", ".gpx" or ".kmz" in any case; for another
// extension, the type chosen in the save dialog.
MapFormat MapFormatOf(std::string_view fileName, MapFormat chosenType);

// Text for XML character data and attribute values, as above.
std::string XmlText(std::string_view text);

// A file name as a relative URL: every byte but letters, digits and "-._~" percent-encoded.
std::string RelativeLink(std::string_view fileName);

// The status bar's report: "Map of 38 snaps saved to <path>; 4 snaps without a position left out",
// with flights "Map of 38 snaps and 2 flights saved to <path>", and, for a map cut to its bound,
// "; 120 snaps after them left out: a map file holds at most 64 MB"; for an archive, also
// "; 3 snaps after them left out: an archive holds at most 2 GB or 65000 pictures" and
// "; 2 pictures left out: they could not be read".
std::string SnapMapSavedText(const SnapMap& map, const std::string& path);

// The report when no listed snapshot has a position, and nothing is written.
extern const char kNoSnapMapText[];
