// Glimpso.exe end to end: the flight's track recorded while a stand-in simulator flies a circuit
// around Schiphol at 120 knots, and the heading, track and speed in a capture's GPS tags.
// GLIMPSO_KEEP_CAPTURE names a file to keep X-Plane's capture in.

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/CircuitRoute.h"
#include "e2e/support/FakeSimProcess.h"
#include "e2e/support/FakeXPlaneProcess.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/PictureFiles.h"
#include "e2e/support/TestFiles.h"
#include "imaging/ExifGpsReader.h"
#include "position/GreatCircle.h"
#include "track/TrackFile.h"
#include "track/TrackRecorder.h"

using namespace e2e;

namespace {

constexpr double kSchipholLatitude = 52.308052, kSchipholLongitude = 4.764167;

// The circuit's track where the aircraft is: a quarter turn clockwise from the bearing out of
// the centre.
double CircuitTrackAt(double latitude, double longitude) {
  return std::fmod(TrueBearing(kSchipholLatitude, kSchipholLongitude, latitude, longitude) + 90.0, 360.0);
}

double AngleBetween(double a, double b) {
  const double d = std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0);
  return d;
}

class TrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PresetQuietSettings(folder.Path(), "Track");
    GlimpsoRegistry::Set("FsimEnable", "true");
    GlimpsoRegistry::Set("TrackCheck", "true");
    WriteBmpFile(scratch.File("picture.bmp"), vcl::TBitmap(320, 200));
  }
  void TearDown() override { GlimpsoRegistry::Clear(); }

  std::string TrackFile() const { return folder.File(TrackFileName(UtcSecondsNow())); }

  // The fixes recorded once there are at least count of them, within the time.
  std::vector<TrackFix> FixesWhenThere(std::size_t count) const {
    std::vector<TrackFix> fixes;
    WaitUntil([&] { return (fixes = ReadTrackFile(TrackFile(), std::nullopt)).size() >= count; }, 20000);
    return fixes;
  }

  std::string Capture() {
    EXPECT_EQ(RunClipput({"--bmp", scratch.File("picture.bmp")}).exitCode, 0u);
    const std::string file = folder.File("Track-" + UtcDate() + "-001.jpg");
    EXPECT_GT(WaitForStableFile(file), 0u) << file;
    return file;
  }

  TempFolder folder;
  TempFolder scratch;
};

}  // namespace

TEST_F(TrackTest, XPlanesHeadingTrackSpeedAndAircraftInTheTrackAndTheTags) {
  FakeXPlaneProcess xplane({"--circuit", "120", "--type", "B738", "--tail", "PH-BXA"});
  GlimpsoRegistry::Set("Simulator", "xplane");
  GlimpsoRegistry::Set("XPlanePort", std::to_string(xplane.Port()));
  GlimpsoProcess glimpso;
  const std::vector<TrackFix> fixes = FixesWhenThere(4);
  ASSERT_GE(fixes.size(), 4u) << TrackFile();
  for (std::size_t i = 0; i < fixes.size(); ++i) {
    const TrackFix& fix = fixes[i];
    SCOPED_TRACE(i);
    EXPECT_NEAR(GreatCircleDistance(kSchipholLatitude, kSchipholLongitude, fix.latitude, fix.longitude), 2.0,
                0.05);
    ASSERT_TRUE(fix.headingDegrees && fix.trackDegrees && fix.groundSpeedKnots);
    EXPECT_LT(AngleBetween(*fix.trackDegrees, CircuitTrackAt(fix.latitude, fix.longitude)), 1.0);
    EXPECT_LT(AngleBetween(*fix.headingDegrees + kCircuitCrabDegrees, *fix.trackDegrees), 0.1);
    EXPECT_NEAR(*fix.groundSpeedKnots, 120.0, 0.1);
    if (i > 0) {
      EXPECT_GT(fix.utcSeconds, fixes[i - 1].utcSeconds);
    }
  }

  const std::string capture = Capture();
  const ExifSnapFacts facts = ReadJpegFileExif(capture);
  ASSERT_TRUE(facts.gps);
  EXPECT_EQ(facts.model, "B738 PH-BXA");
  ASSERT_TRUE(facts.motion.headingDegrees && facts.motion.trackDegrees && facts.motion.groundSpeedKnots);
  const double track = CircuitTrackAt(facts.gps->latitude, facts.gps->longitude);
  EXPECT_LT(AngleBetween(*facts.motion.trackDegrees, track), 1.0);
  EXPECT_LT(AngleBetween(*facts.motion.headingDegrees, track - kCircuitCrabDegrees), 1.0);
  EXPECT_LT(AngleBetween(*facts.motion.headingDegrees + kCircuitCrabDegrees, *facts.motion.trackDegrees),
            0.1);
  EXPECT_NEAR(*facts.motion.groundSpeedKnots, 120.0, 1.0);
  // exiftool_capture.sh reads the same tags.
  if (const char* keep = std::getenv("GLIMPSO_KEEP_CAPTURE")) {
    EXPECT_TRUE(CopyFileA(capture.c_str(), keep, FALSE));
  }
}

// FSUIPC tells neither: the track and the speed come from consecutive fixes, and no heading.
TEST_F(TrackTest, FsuipcsTrackAndSpeedAreDerivedFromTheFixes) {
  FakeSimProcess simulator({"--circuit", "120"});
  GlimpsoRegistry::Set("Simulator", "fsuipc");
  GlimpsoProcess glimpso;
  const std::vector<TrackFix> fixes = FixesWhenThere(5);
  ASSERT_GE(fixes.size(), 5u) << TrackFile();
  for (std::size_t i = 1; i < fixes.size(); ++i) {
    const TrackFix& fix = fixes[i];
    SCOPED_TRACE(i);
    EXPECT_FALSE(fix.headingDegrees);
    ASSERT_TRUE(fix.trackDegrees && fix.groundSpeedKnots);
    EXPECT_LT(AngleBetween(*fix.trackDegrees, CircuitTrackAt(fix.latitude, fix.longitude)), 3.0);
    EXPECT_NEAR(*fix.groundSpeedKnots, 120.0, 6.0);
  }
  const ExifSnapFacts facts = ReadJpegFileExif(Capture());
  ASSERT_TRUE(facts.gps);
  EXPECT_FALSE(facts.motion.headingDegrees);
  ASSERT_TRUE(facts.motion.trackDegrees && facts.motion.groundSpeedKnots);
  EXPECT_LT(
      AngleBetween(*facts.motion.trackDegrees, CircuitTrackAt(facts.gps->latitude, facts.gps->longitude)),
      4.0);
  EXPECT_EQ(facts.model, "");
}

// Switched off, nothing is recorded.
TEST_F(TrackTest, NoTrackWithTheSettingOff) {
  GlimpsoRegistry::Set("TrackCheck", "false");
  FakeSimProcess simulator({"--circuit", "120"});
  GlimpsoRegistry::Set("Simulator", "fsuipc");
  GlimpsoProcess glimpso;
  Capture();
  Sleep(2500);
  EXPECT_FALSE(std::filesystem::exists(TrackFile())) << TrackFile();
}

// What recording costs a capture: the time from the picture on the clipboard to its complete file,
// recording the stand-in FSUIPC simulator against not recording. Printed, not asserted; the CPU
// share is scripts/bench-track.sh's (Wine gives no CPU times of another process).
TEST_F(TrackTest, WhatRecordingCostsACapture) {
  FakeSimProcess simulator({"--circuit", "120"});
  GlimpsoRegistry::Set("Simulator", "auto");
  long long captureMs[2] = {0, 0};
  // Alternating, so that what the machine does meanwhile meets both sides.
  for (int round = 0; round < 4; ++round) {
    const bool track = round % 2 == 0;
    GlimpsoRegistry::Set("TrackCheck", track ? "true" : "false");
    TempFolder shots;
    GlimpsoRegistry::Set("Folder", shots.Path());
    GlimpsoProcess glimpso;
    Sleep(2500);  // started, the first readings made
    for (int number = 1; number <= 3; ++number) {
      const ULONGLONG start = GetTickCount64();
      EXPECT_EQ(RunClipput({"--bmp", scratch.File("picture.bmp")}).exitCode, 0u);
      EXPECT_GT(WaitForStableFile(shots.File("Track-" + UtcDate() + "-00" + std::to_string(number) + ".jpg")),
                0u);
      captureMs[track ? 0 : 1] += static_cast<long long>(GetTickCount64() - start);
      Sleep(700);
    }
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
  std::printf(
      "[ measured ] six captures %lld ms recording, %lld ms not (ratio %.2f, target: no measurable change)\n",
      captureMs[0], captureMs[1],
      static_cast<double>(captureMs[0]) / static_cast<double>(std::max(captureMs[1], 1LL)));
}
