#pragma once

// Fixes and readings shared by the tests of the flight's track.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/support/ShippedAirportTable.h"
#include "position/AirportTable.h"
#include "track/TrackFile.h"
#include "track/TrackFix.h"

namespace tracktest {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// 2027-01-02T10:12:00Z
inline constexpr std::int64_t kTen12 = 1798884720;

inline TrackFix Fix(std::int64_t seconds, double latitude, double longitude) {
  return {seconds, latitude, longitude, {}, {}, {}, {}};
}

inline std::vector<TrackFix> Read(const std::string& text, std::size_t piece = 7) {
  TrackReader reader;
  for (std::size_t at = 0; at < text.size(); at += piece)
    reader.Feed(std::string_view(text).substr(at, piece));
  return reader.Finish();
}

inline const AirportTable& Airports() {
  static const AirportTable table(ParseAirportTable(ShippedAirportTableBytes()));
  return table;
}

}  // namespace tracktest
