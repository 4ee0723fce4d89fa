#include "track/UtcTime.h"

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

using namespace tracktest;

TEST(UtcTime, TextsOfAMomentAndBack) {
  EXPECT_EQ(IsoUtcText(kTen12), "2027-01-02T10:12:00Z");
  EXPECT_EQ(UtcDateText(kTen12), "2027-01-02");
  EXPECT_EQ(UtcClockText(kTen12 + 59), "10:12");
  EXPECT_EQ(ParseIsoUtcText("2027-01-02T10:12:00Z"), kTen12);
  EXPECT_EQ(ParseIsoUtcText("2028-02-29T23:59:59Z"), ParseIsoUtcText("2028-03-01T00:00:00Z").value() - 1);
  for (const char* bad : {"2027-02-29T00:00:00Z", "2027-01-02 10:12:00Z", "2027-01-02T24:00:00Z",
                          "1969-12-31T23:59:59Z", "2027-01-02T10:12:00", "2027-1-02T10:12:00Z"})
    EXPECT_FALSE(ParseIsoUtcText(bad)) << bad;
}
