#include "core/support/MapFixtures.h"

#include <cstdio>

#include "core/support/ShippedAirportTable.h"
#include "track/UtcTime.h"

const AirportTable& ShippedAirports() {
  static const AirportTable table(ParseAirportTable(ShippedAirportTableBytes()));
  return table;
}

ExifSnapFacts SnapFactsAt(std::int64_t utc, double latitude) {
  ExifSnapFacts facts;
  facts.gps = GpsFix{latitude, 4.764, 300.0};
  const std::string iso = IsoUtcText(utc);  // "2027-01-02T10:02:00Z" as EXIF writes it
  facts.taken = iso.substr(0, 4) + ":" + iso.substr(5, 2) + ":" + iso.substr(8, 2) + " " + iso.substr(11, 8);
  facts.takenOffset = "+00:00";
  facts.model = "B738 PH-BXA";
  return facts;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

#ifndef _WIN32
std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}
#endif
