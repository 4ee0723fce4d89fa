// Glimpso.exe end to end with the stand-in flight simulator: the position line at the bottom right.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "e2e/support/ChainViewerPeer.h"
#include "e2e/support/ClipboardAccess.h"
#include "e2e/support/FakeSimProcess.h"
#include "e2e/support/FakeXPlaneProcess.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/PictureFiles.h"
#include "e2e/support/TestFiles.h"
#include "imaging/Jpegvclglue.h"
#include "position/AirportTable.h"
#include "position/PositionTexts.h"
#include "simulator/FsuipcUnits.h"
#include "vcl/Canvas.h"

#include "simulator/XPlaneReading.h"

using namespace e2e;

namespace {

constexpr int kWidth = 1600, kHeight = 600;

class PositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PresetQuietSettings(folder.Path(), "Fs");
    GlimpsoRegistry::Set("FsimEnable", "true");
    GlimpsoRegistry::Set("FsimLatLon", "true");
    WriteBmpFile(scratch.File("black.bmp"), vcl::TBitmap(kWidth, kHeight));
  }
  void TearDown() override { GlimpsoRegistry::Clear(); }

  // Captures a black picture and returns the file's pixels.
  vcl::TBitmap Capture(const char* number) {
    EXPECT_EQ(RunClipput({"--bmp", scratch.File("black.bmp")}).exitCode, 0u);
    const std::string file = folder.File("Fs-" + UtcDate() + "-" + number + ".jpg");
    EXPECT_GT(WaitForStableFile(file), 0u) << file;
    vcl::TBitmap picture;
    LoadFromJpgFile(picture, file);
    return picture;
  }

  TempFolder folder;
  TempFolder scratch;
};

std::string ShippedTable() {
  std::string path = std::string(GLIMPSO_SOURCE_DIR) + "/src/resources/Airports.txt";
  if (path[0] == '/') path = "Z:" + path;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Box AmberBox(const vcl::TBitmap& picture, int top) {
  Box box;
  for (int y = top; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (CountAmberPixels(picture, x, y, x + 1, y + 1)) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x + 1);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

}  // namespace

TEST_F(PositionTest, LineWithAltitudeLocationAndPositionAtTheBottomRight) {
  FakeSimProcess simulator({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"});
  GlimpsoProcess glimpso;
  const vcl::TBitmap picture = Capture("001");
  EXPECT_EQ(glimpso.Unload(), 0u);

  // The texts the program makes of what the stand-in serves.
  const AirportTable airports(ParseAirportTable(ShippedTable()));
  const PositionTexts texts =
      MakePositionTexts(12345, static_cast<std::int32_t>(52.45 * 10001750 / 90),
                        static_cast<std::int32_t>(4.6 * 4294967295.0 / 360), airports);
  EXPECT_EQ(texts.Altitude, "FL123");
  EXPECT_EQ(texts.Location.rfind("10.4nm northwest of EHAM", 0), 0u) << texts.Location;
  EXPECT_EQ(texts.Latitude, "N52* 27.00");
  EXPECT_EQ(texts.Longitude, "E4* 36.00");
  const std::string line =
      PositionLine(texts.Altitude, texts.Location, texts.Latitude, texts.Longitude, true);

  // Drawn right-aligned 6 pixels from the bottom right corner, as wide as the line is in the font.
  const SIZE extent = vcl::TextExtent(vcl::CreatePointFont("Arial", 24).get(), line);
  const Box box = AmberBox(picture, kHeight / 2);
  EXPECT_NEAR(box.right, kWidth - 6, 4);
  EXPECT_NEAR(box.left, kWidth - 6 - extent.cx, 6);
  EXPECT_LE(box.bottom, kHeight - 6);
  EXPECT_GT(box.bottom, kHeight - 6 - extent.cy);
}

TEST_F(PositionTest, NoSimulatorDrawsNothing) {
  GlimpsoProcess glimpso;
  const vcl::TBitmap picture = Capture("001");
  EXPECT_EQ(CountAmberPixels(picture, 0, 0, kWidth, kHeight), 0);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// A simulator that answers with its records rewritten: the capture is saved without a position
// line, the chain still hears of it, and the program runs on.
TEST_F(PositionTest, RewrittenRecordsGiveNoLineAndBreakNothing) {
  const struct {
    const char* mode;
    const char* from;  // the batch from which it answers so; 1 spoils the open's too
  } cases[] = {{"kind", "2"},   {"tail", "2"}, {"size", "2"}, {"huge", "2"},
               {"number", "2"}, {"fill", "2"}, {"kind", "1"}, {"fill", "1"}};
  ChainViewerPeer viewer(scratch.File("viewer.log"));
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " from batch " + c.from);
    FakeSimProcess simulator({"--garbage", c.mode, "--garbage-from", c.from});
    GlimpsoProcess glimpso;
    const std::size_t before = viewer.Notices();
    char name[8];
    std::snprintf(name, sizeof name, "%03d", ++number);
    const vcl::TBitmap picture = Capture(name);
    EXPECT_EQ(CountAmberPixels(picture, 0, 0, kWidth, kHeight), 0) << "no position line";
    EXPECT_FALSE(viewer.WaitForLines("draw ", before + 1).empty());
    const std::vector<std::string> log = simulator.LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "spoiled"), log.end()) << "the stand-in served garbage";
    EXPECT_EQ(glimpso.Unload(), 0u);
    simulator.Stop();
  }
}

// In Automatic mode (the default) FSUIPC is asked first and X-Plane after it; the same position
// from either gives the same line, pixel for pixel.
// The first reading of a connection asks for the position and the aircraft's characters.
constexpr std::size_t kFirstReadingAsks = XPlanePositionDatarefs.size() + XPlaneTypeChars + XPlaneTailChars;

TEST_F(PositionTest, TheSamePositionFromEitherSimulatorGivesTheSameLine) {
  FakeXPlaneProcess xplane({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"});
  GlimpsoRegistry::Set("XPlanePort", std::to_string(xplane.Port()));
  FakeSimProcess fsuipc({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"});
  GlimpsoProcess glimpso;

  const vcl::TBitmap fromFsuipc = Capture("001");
  EXPECT_TRUE(xplane.LinesOf("subscribe").empty()) << "FSUIPC answered: X-Plane not asked";
  fsuipc.Stop();
  const vcl::TBitmap fromXPlane = Capture("002");
  EXPECT_EQ(xplane.LinesOf("subscribe").size(), kFirstReadingAsks);
  EXPECT_EQ(glimpso.Unload(), 0u);

  EXPECT_GT(CountAmberPixels(fromXPlane, kWidth / 2, kHeight / 2, kWidth, kHeight), 100);
  EXPECT_EQ(FirstDifference(fromXPlane, fromFsuipc), "");
  EXPECT_TRUE(WaitUntil([&] { return xplane.LinesOf("unsubscribe").size() == kFirstReadingAsks; }, 5000));
}

// Spoiled and silent answers leave the capture without a line, as no simulator does.
TEST_F(PositionTest, AnXPlaneWithoutASoundAnswerDrawsNothing) {
  GlimpsoRegistry::Set("Simulator", "xplane");
  int number = 0;
  for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
           {"--silent"}, {"--silent", "--garbage", "nan"}, {"--silent", "--garbage", "index"}}) {
    SCOPED_TRACE(options.back());
    FakeXPlaneProcess xplane(options);
    GlimpsoRegistry::Set("XPlanePort", std::to_string(xplane.Port()));
    GlimpsoProcess glimpso;
    char name[8];
    std::snprintf(name, sizeof name, "%03d", ++number);
    const vcl::TBitmap picture = Capture(name);
    EXPECT_EQ(CountAmberPixels(picture, 0, 0, kWidth, kHeight), 0);
    EXPECT_EQ(xplane.LinesOf("subscribe").size(), kFirstReadingAsks);
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
}
