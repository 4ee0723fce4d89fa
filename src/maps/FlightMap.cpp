#include "maps/FlightMap.h"

#include <algorithm>
#include <limits>
#include <set>

#include "imaging/ExifBlock.h"  // kMetresPerFoot
#include "maps/MapXml.h"
#include "maps/SnapMap.h"
#include "track/TrackFile.h"
#include "track/UtcTime.h"

namespace {

bool During(const MapFlight& flight, std::int64_t utcSeconds) {
  return utcSeconds >= flight.fixes.front().utcSeconds && utcSeconds <= flight.fixes.back().utcSeconds;
}

std::string KmlCoord(const TrackFix& fix) {
  return Degrees(fix.longitude) + " " + Degrees(fix.latitude) + " " +
         Metres(fix.altitudeFeet.value_or(0) * kMetresPerFoot);
}

}  // namespace

std::vector<Flight> ReadMapFlights(const std::string& folder, const std::vector<ExifSnapFacts>& facts,
                                   const std::atomic<bool>& cancel) {
  std::int64_t first = std::numeric_limits<std::int64_t>::max(),
               last = std::numeric_limits<std::int64_t>::min();
  std::set<std::int64_t> days;
  for (const ExifSnapFacts& snap : facts) {
    const std::optional<std::int64_t> time = ExifUtcSeconds(snap.taken, snap.takenOffset);
    if (!snap.gps || !time) continue;
    first = std::min(first, *time);
    last = std::max(last, *time);
    // A flight over midnight began the day before or ends the day after.
    for (std::int64_t day = UtcDayOf(*time) - 1; day <= UtcDayOf(*time) + 1; ++day) days.insert(day);
  }
  if (days.empty()) return {};
  std::vector<TrackFix> fixes;
  for (const std::int64_t day : days) {
    if (cancel) return {};
    const std::vector<TrackFix> ofDay = ReadTrackFile(folder + TrackFileName(day * 86400), day);
    fixes.insert(fixes.end(), ofDay.begin(), ofDay.end());
  }
  std::vector<Flight> flights = SplitFlights(fixes);
  std::erase_if(flights, [&](const Flight& f) { return f.EndSeconds() < first || f.StartSeconds() > last; });
  return flights;
}

void AddMapFlights(SnapMap& map, std::vector<Flight> flights, const AirportTable& airports) {
  for (Flight& flight : flights)
    map.flights.push_back({FlightName(flight, airports), std::move(flight.fixes)});
}

const MapFlight* FlightOf(const SnapMap& map, const MapSnap& snap) {
  if (!snap.utcSeconds) return nullptr;
  for (const MapFlight& flight : map.flights)
    if (During(flight, *snap.utcSeconds)) return &flight;
  return nullptr;
}

// A gx:Track with the fixes' times, so that Google Earth's time slider plays the flight.
void AppendKmlFlights(std::string& out, const SnapMap& map) {
  for (const MapFlight& flight : map.flights) {
    out += "  <Folder>\n";
    AppendElement(out, "    ", "name", XmlText(flight.name));
    out += "    <Placemark>\n";
    AppendElement(out, "      ", "name", XmlText(flight.name));
    out += "      <gx:Track>\n";
    AppendElement(out, "        ", "altitudeMode", "absolute");
    for (const TrackFix& fix : flight.fixes)
      AppendElement(out, "        ", "when", IsoUtcText(fix.utcSeconds));
    for (const TrackFix& fix : flight.fixes) AppendElement(out, "        ", "gx:coord", KmlCoord(fix));
    out += "      </gx:Track>\n    </Placemark>\n";
    for (const MapSnap& snap : map.snaps)
      if (FlightOf(map, snap) == &flight) AppendKmlSnap(out, snap, map.pictureLinks, "    ");
    out += "  </Folder>\n";
  }
}

void AppendGpxFlights(std::string& out, const SnapMap& map) {
  for (const MapFlight& flight : map.flights) {
    out += "  <trk>\n";
    AppendElement(out, "    ", "name", XmlText(flight.name));
    out += "    <trkseg>\n";
    for (const TrackFix& fix : flight.fixes) {
      out += "      <trkpt lat=\"" + Degrees(fix.latitude) + "\" lon=\"" +
             Degrees(GpxLongitude(fix.longitude)) + "\">\n";
      if (fix.altitudeFeet) AppendElement(out, "        ", "ele", Metres(*fix.altitudeFeet * kMetresPerFoot));
      AppendElement(out, "        ", "time", IsoUtcText(fix.utcSeconds));
      out += "      </trkpt>\n";
    }
    out += "    </trkseg>\n  </trk>\n";
  }
}
