#include "track/TrackFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/support/TrackFixes.h"
#include "track/Flights.h"
#include "track/UtcTime.h"

using namespace tracktest;

TEST(TrackFollower, WhichFixesGoIntoTheTrack) {
  TrackFollower follower;
  const auto times = [](const std::vector<TrackFix>& fixes) {
    std::vector<std::int64_t> t;
    for (const TrackFix& fix : fixes) t.push_back(fix.utcSeconds - kTen12);
    return t;
  };
  using Times = std::vector<std::int64_t>;
  EXPECT_EQ(times(follower.Take(Fix(kTen12, 52, 4), 100.0)), Times{0});
  EXPECT_EQ(times(follower.Take(Fix(kTen12, 52, 4), 100.4)), Times{}) << "the same second";
  // A thirtieth of a mile north, read 1.0 s later though in the second after next: 120 knots, not 60.
  const std::vector<TrackFix> next = follower.Take(Fix(kTen12 + 2, 52 + 1.0 / 180 / 10, 4), 101.0);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_NEAR(next[0].groundSpeedKnots.value(), 120.0, 0.5);
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 3, 51.47, -0.46), 102.0)), Times{}) << "a jump, held";
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 4, 52, 4), 103.0)), Times{4}) << "a glitch: back on track";
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 5, 51.47, -0.46), 104.0)), Times{}) << "a jump, held";
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 6, 51.4701, -0.46), 105.0)), Times({5, 6})) << "a new situation";
  EXPECT_EQ(times(follower.Take(Fix(kTen12 + 7, 51.4702, -0.46), 106.0)), Times{7});
}
