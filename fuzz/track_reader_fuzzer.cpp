// Feeds arbitrary bytes to the track file's reader, cut into two pieces where the input says:
// whatever comes in, each fix kept is on the globe with sound values, later than the one before,
// and the same fixes come out of the bytes in one piece; the flights cut from them hold every fix.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "position/GreatCircle.h"
#include "track/Flights.h"
#include "track/TrackFile.h"

namespace {

void Check(bool sound) {
  if (!sound) __builtin_trap();
}

bool SameFixes(const std::vector<TrackFix>& a, const std::vector<TrackFix>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].utcSeconds != b[i].utcSeconds || a[i].latitude != b[i].latitude ||
        a[i].longitude != b[i].longitude)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = size == 0 ? 0 : data[0] % size;
  TrackReader pieces;
  pieces.Feed(bytes.substr(0, cut));
  pieces.Feed(bytes.substr(cut));
  const std::vector<TrackFix> fixes = pieces.Finish();
  TrackReader whole;
  whole.Feed(bytes);
  Check(SameFixes(fixes, whole.Finish()));

  Check(fixes.size() <= kMostTrackFixes);
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    const TrackFix& fix = fixes[i];
    Check(IsOnTheGlobe(fix.latitude, fix.longitude));
    if (fix.altitudeFeet) Check(std::fabs(*fix.altitudeFeet) <= kHighestAltitudeFeet);
    for (const auto& direction : {fix.headingDegrees, fix.trackDegrees})
      if (direction) Check(*direction >= 0 && *direction < 360);
    if (fix.groundSpeedKnots) Check(*fix.groundSpeedKnots >= 0 && std::isfinite(*fix.groundSpeedKnots));
    if (i > 0) Check(fix.utcSeconds > fixes[i - 1].utcSeconds);
  }
  std::size_t inFlights = 0;
  for (const Flight& flight : SplitFlights(fixes)) inFlights += flight.fixes.size();
  Check(inFlights == fixes.size());
  return 0;
}
