#include "maps/SnapMap.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "imaging/ExifBlock.h"
#include "maps/FlightMap.h"
#include "maps/MapXml.h"
#include "position/GreatCircle.h"
#include "position/PositionTexts.h"

const char kNoSnapMapText[] = "No snap in this folder has a position: no map saved";

namespace {

// Beyond this, an altitude is no aircraft's: the file lies, and the point goes without one.
constexpr double kHighestAltitudeMetres = 1e6;

void AppendPercentEncoded(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

bool XmlAllows(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The point a snapshot stands for, if its tags give one on the globe.
bool SoundPosition(const GpsFix& fix) {
  return std::isfinite(fix.latitude) && std::isfinite(fix.longitude) &&
         IsOnTheGlobe(fix.latitude, fix.longitude);
}

std::string PositionLineOf(const MapSnap& snap, const AirportTable& airports, bool latLon) {
  PositionReading reading;
  reading.latitude = snap.latitude;
  reading.longitude = snap.longitude;
  if (snap.altitudeMetres) reading.altitudeFeet = *snap.altitudeMetres / kMetresPerFoot;
  const PositionTexts texts = MakePositionTexts(reading, airports);
  return PositionLine(texts.Altitude, texts.Location, texts.Latitude, texts.Longitude, latLon);
}

// The description's lines: the position line, then the aircraft and the overlay when known.
std::string DescriptionLines(const MapSnap& snap, std::string_view separator) {
  std::string text = snap.positionLine;
  for (const std::string* line : {&snap.aircraft, &snap.overlay}) {
    if (line->empty()) continue;
    if (!text.empty()) text += separator;
    text += *line;
  }
  return text;
}

std::string KmlCoordinates(const MapSnap& snap, bool withAltitude) {
  std::string text = Degrees(snap.longitude);
  text += ',';
  text += Degrees(snap.latitude);
  if (withAltitude) {
    text += ',';
    text += Metres(snap.altitudeMetres.value_or(0));
  }
  return text;
}

void AppendGpxPoint(std::string& out, std::string_view element, std::string_view indent,
                    const MapSnap& snap) {
  out += indent;
  out += "<";
  out += element;
  out += " lat=\"" + Degrees(snap.latitude) + "\" lon=\"" + Degrees(GpxLongitude(snap.longitude)) + "\">\n";
  const std::string inner = std::string(indent) + "  ";
  if (snap.altitudeMetres) AppendElement(out, inner, "ele", Metres(*snap.altitudeMetres));
  if (snap.utcSeconds) AppendElement(out, inner, "time", IsoUtcText(*snap.utcSeconds));
}

}  // namespace

std::optional<std::int64_t> ExifUtcSeconds(std::string_view taken, std::string_view offset) {
  // "YYYY:MM:DD HH:MM:SS" and "+HH:MM"
  if (taken.size() != 19 || taken[4] != ':' || taken[7] != ':' || taken[10] != ' ' || taken[13] != ':' ||
      taken[16] != ':')
    return std::nullopt;
  if (offset.size() != 6 || (offset[0] != '+' && offset[0] != '-') || offset[3] != ':') return std::nullopt;
  const std::optional<std::int64_t> local =
      CivilUtcSeconds(DecimalField(taken.substr(0, 4)), DecimalField(taken.substr(5, 2)),
                      DecimalField(taken.substr(8, 2)), DecimalField(taken.substr(11, 2)),
                      DecimalField(taken.substr(14, 2)), DecimalField(taken.substr(17, 2)));
  const int offsetHours = DecimalField(offset.substr(1, 2)),
            offsetMinutes = DecimalField(offset.substr(4, 2));
  if (!local || offsetHours < 0 || offsetMinutes < 0 || offsetMinutes > 59 ||
      offsetHours * 60 + offsetMinutes > 14 * 60)
    return std::nullopt;
  const int offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60;
  return offset[0] == '+' ? *local - offsetSeconds : *local + offsetSeconds;
}

SnapMap CollectSnapMap(const std::vector<std::string>& names,
                       const std::function<ExifSnapFacts(const std::string& name)>& readExif,
                       const AirportTable& airports, bool latLon) {
  struct Placed {
    MapSnap snap;
    std::int64_t key;
  };
  std::vector<Placed> placed;
  SnapMap map;
  std::int64_t lastTime = std::numeric_limits<std::int64_t>::min();
  for (const std::string& name : names) {
    const ExifSnapFacts facts = readExif(name);
    if (!facts.gps || !SoundPosition(*facts.gps)) {
      ++map.withoutPosition;
      continue;
    }
    MapSnap snap;
    snap.fileName = name;
    snap.latitude = facts.gps->latitude;
    snap.longitude = facts.gps->longitude;
    const std::optional<double> altitude = facts.gps->altitudeMetres;
    if (altitude && std::isfinite(*altitude) && std::fabs(*altitude) <= kHighestAltitudeMetres)
      snap.altitudeMetres = *altitude;
    snap.utcSeconds = ExifUtcSeconds(facts.taken, facts.takenOffset);
    snap.overlay = facts.description;
    snap.aircraft = facts.model;
    snap.positionLine = PositionLineOf(snap, airports, latLon);
    if (snap.utcSeconds) lastTime = *snap.utcSeconds;
    placed.push_back({std::move(snap), lastTime});
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.key < b.key; });
  map.snaps.reserve(placed.size());
  for (Placed& p : placed) map.snaps.push_back(std::move(p.snap));
  return map;
}

std::string XmlText(std::string_view text) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    switch (lead) {
      case '&':
        out += "&amp;";
        ++i;
        continue;
      case '<':
        out += "&lt;";
        ++i;
        continue;
      case '>':
        out += "&gt;";
        ++i;
        continue;
      case '"':
        out += "&quot;";
        ++i;
        continue;
      case '\'':
        out += "&apos;";
        ++i;
        continue;
      default:
        break;
    }
    // One character of UTF-8: its length, the least code point of that length, its code point.
    std::size_t length = 0;
    char32_t c = 0, least = 0;
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      c = lead & 0x1F;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      c = lead & 0x0F;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      c = lead & 0x07;
      least = 0x10000;
    }
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = c << 6 | (next & 0x3F);
    }
    if (valid && (c < least || !XmlAllows(c))) valid = false;  // overlong, surrogate, control
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

std::string RelativeLink(std::string_view fileName) {
  std::string link;
  for (char ch : fileName) {
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        byte == '-' || byte == '.' || byte == '_' || byte == '~')
      link += ch;
    else
      AppendPercentEncoded(link, byte);
  }
  return link;
}

void AppendKmlSnap(std::string& out, const MapSnap& snap, const std::string& pictureLinks,
                   const std::string& indent) {
  const std::string inner = indent + "  ";
  out += indent + "<Placemark>\n";
  AppendElement(out, inner, "name", XmlText(snap.fileName));
  // HTML for the balloon: the lines, and the picture beside the map file.
  std::string html;
  for (const std::string* line : {&snap.positionLine, &snap.aircraft, &snap.overlay})
    if (!line->empty()) html += "<p>" + XmlText(*line) + "</p>";
  if (snap.withPicture)
    html += "<img src=\"" + pictureLinks + RelativeLink(snap.fileName) + "\" width=\"480\"/>";
  // The HTML escaped once, in a CDATA section it cannot end: XmlText leaves no '>' in it.
  AppendElement(out, inner, "description", "<![CDATA[" + html + "]]>");
  if (snap.utcSeconds)
    out += inner + "<TimeStamp><when>" + IsoUtcText(*snap.utcSeconds) + "</when></TimeStamp>\n";
  out += inner + "<Point>\n";
  AppendElement(out, inner + "  ", "altitudeMode", snap.altitudeMetres ? "absolute" : "clampToGround");
  AppendElement(out, inner + "  ", "coordinates", KmlCoordinates(snap, snap.altitudeMetres.has_value()));
  out += inner + "</Point>\n" + indent + "</Placemark>\n";
}

std::string WriteKml(const SnapMap& map, std::string_view title) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out +=
      map.flights.empty()
          ? "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
          : "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n";
  out += "<Document>\n";
  AppendElement(out, "  ", "name", XmlText(title));
  const bool allAltitudes = std::all_of(map.snaps.begin(), map.snaps.end(),
                                        [](const MapSnap& snap) { return snap.altitudeMetres.has_value(); });
  // With flights, each snap taken during one goes into its folder, the others stay here.
  AppendKmlFlights(out, map);
  for (const MapSnap& snap : map.snaps)
    if (!FlightOf(map, snap)) AppendKmlSnap(out, snap, map.pictureLinks, "  ");
  if (map.snaps.size() >= 2 && map.flights.empty()) {
    out += "  <Placemark>\n";
    AppendElement(out, "    ", "name", XmlText(title));
    out += "    <LineString>\n";
    AppendElement(out, "      ", "altitudeMode", allAltitudes ? "absolute" : "clampToGround");
    out += "      <coordinates>\n";
    for (const MapSnap& snap : map.snaps) out += "        " + KmlCoordinates(snap, allAltitudes) + "\n";
    out += "      </coordinates>\n    </LineString>\n  </Placemark>\n";
  }
  out += "</Document>\n</kml>\n";
  return out;
}

std::string WriteGpx(const SnapMap& map, std::string_view title) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"Glimpso\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
      "  <metadata>\n";
  AppendElement(out, "    ", "name", XmlText(title));
  out += "  </metadata>\n";
  for (const MapSnap& snap : map.snaps) {
    AppendGpxPoint(out, "wpt", "  ", snap);
    AppendElement(out, "    ", "name", XmlText(snap.fileName));
    const std::string description = DescriptionLines(snap, "\n");
    if (!description.empty()) AppendElement(out, "    ", "desc", XmlText(description));
    if (snap.withPicture) {
      out += "    <link href=\"" + map.pictureLinks + RelativeLink(snap.fileName) + "\">\n";
      AppendElement(out, "      ", "text", XmlText(snap.fileName));
      AppendElement(out, "      ", "type", "image/jpeg");
      out += "    </link>\n";
    }
    out += "  </wpt>\n";
  }
  AppendGpxFlights(out, map);
  if (!map.snaps.empty() && map.flights.empty()) {
    out += "  <trk>\n";
    AppendElement(out, "    ", "name", XmlText(title));
    out += "    <trkseg>\n";
    for (const MapSnap& snap : map.snaps) {
      AppendGpxPoint(out, "trkpt", "      ", snap);
      out += "      </trkpt>\n";
    }
    out += "    </trkseg>\n  </trk>\n";
  }
  out += "</gpx>\n";
  return out;
}

std::string WriteSnapMap(const SnapMap& map, MapFormat format, std::string_view title) {
  return format == MapFormat::Gpx ? WriteGpx(map, title) : WriteKml(map, title);
}

MapFormat MapFormatOf(std::string_view fileName, MapFormat chosenType) {
  if (fileName.size() < 4) return chosenType;
  std::string extension(fileName.substr(fileName.size() - 4));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (extension == ".gpx") return MapFormat::Gpx;
  if (extension == ".kml") return MapFormat::Kml;
  if (extension == ".kmz") return MapFormat::Kmz;
  return chosenType;
}

std::string SnapMapSavedText(const SnapMap& map, const std::string& path) {
  const auto snaps = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " snap" : " snaps"); };
  std::string text = "Map of " + snaps(map.snaps.size());
  if (!map.flights.empty())
    text += " and " + std::to_string(map.flights.size()) + (map.flights.size() == 1 ? " flight" : " flights");
  text += " saved to " + path;
  if (map.withoutPosition > 0) text += "; " + snaps(map.withoutPosition) + " without a position left out";
  if (map.beyondSizeLimit > 0)
    text += "; " + snaps(map.beyondSizeLimit) + " after them left out: a map file holds at most 64 MB";
  if (map.beyondArchiveLimit > 0)
    text += "; " + snaps(map.beyondArchiveLimit) +
            " after them left out: an archive holds at most 2 GB or 65000 pictures";
  if (map.picturesLeftOut > 0)
    text += "; " + std::to_string(map.picturesLeftOut) +
            (map.picturesLeftOut == 1 ? " picture left out: it" : " pictures left out: they") +
            " could not be read";
  return text;
}
