#include "track/TrackFix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/support/TrackFixes.h"
#include "track/Flights.h"
#include "track/TrackFollower.h"
#include "track/UtcTime.h"

using namespace tracktest;

TEST(TrackFix, ChecksLeaveOutWhatIsNoValue) {
  EXPECT_FALSE(CheckedFix(Fix(kTen12, 90.5, 0)));
  EXPECT_FALSE(CheckedFix(Fix(kTen12, 0, -180.01)));
  EXPECT_FALSE(CheckedFix(Fix(kTen12, kNaN, 0)));
  TrackFix fix = Fix(kTen12, 52, 4);
  fix.altitudeFeet = 1e30;
  fix.headingDegrees = 1e30;
  fix.trackDegrees = -90;
  fix.groundSpeedKnots = kNaN;
  const std::optional<TrackFix> checked = CheckedFix(fix);
  ASSERT_TRUE(checked);
  EXPECT_FALSE(checked->altitudeFeet);
  EXPECT_FALSE(checked->headingDegrees);
  EXPECT_EQ(checked->trackDegrees, 270.0);
  EXPECT_FALSE(checked->groundSpeedKnots);
}

TEST(TrackFix, MotionFromConsecutiveFixes) {
  // A third of a minute of arc of latitude northward in 10 s: 120 knots, due north.
  const TrackFix from = Fix(kTen12, 52.0, 4.0);
  const TrackFix north = WithDerivedMotion(Fix(kTen12 + 10, 52.0 + 1.0 / 180, 4.0), from);
  EXPECT_NEAR(north.groundSpeedKnots.value(), 120.0, 0.1);
  EXPECT_NEAR(north.trackDegrees.value(), 0.0, 0.01);
  // Westward across the 180th meridian.
  const TrackFix west = WithDerivedMotion(Fix(kTen12 + 1, 0.0, 179.9995), Fix(kTen12, 0.0, -179.9995));
  EXPECT_NEAR(west.trackDegrees.value(), 270.0, 0.01);
  // Standing still: a speed of 0 and no track; too long ago or a jump: nothing.
  const TrackFix still = WithDerivedMotion(Fix(kTen12 + 1, 52, 4), from);
  EXPECT_EQ(still.groundSpeedKnots, 0.0);
  EXPECT_FALSE(still.trackDegrees);
  EXPECT_FALSE(WithDerivedMotion(Fix(kTen12 + 11, 52.01, 4), from).groundSpeedKnots);
  EXPECT_FALSE(WithDerivedMotion(Fix(kTen12 + 1, 53, 4), from).groundSpeedKnots);
  // What the simulator gave stays.
  TrackFix given = Fix(kTen12 + 30, 52.0 + 1.0 / 60, 4.0);
  given.trackDegrees = 5.0;
  given.groundSpeedKnots = 118.0;
  EXPECT_EQ(WithDerivedMotion(given, from).trackDegrees, 5.0);
}
