// Glimpso.exe end to end: the EXIF block of a capture, with the stand-in simulator's position as
// GPS tags, and the "All snaps" status text that tells where a picture was taken.
// tests/e2e/exiftool_capture.sh has exiftool read the capture this test leaves behind when
// GLIMPSO_KEEP_CAPTURE names a file.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "e2e/support/DesktopWindows.h"
#include "e2e/support/FakeSimProcess.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/PictureFiles.h"
#include "e2e/support/TestFiles.h"
#include "imaging/ExifGpsReader.h"

using namespace e2e;

namespace {

class GeotagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PresetQuietSettings(folder.Path(), "Geo");
    GlimpsoRegistry::Set("FsimEnable", "true");
    GlimpsoRegistry::Set("Overlay", "Over the dunes");
    WriteBmpFile(scratch.File("picture.bmp"), vcl::TBitmap(320, 200));
  }
  void TearDown() override { GlimpsoRegistry::Clear(); }

  // Captures a picture and returns the file's name.
  std::string Capture() {
    EXPECT_EQ(RunClipput({"--bmp", scratch.File("picture.bmp")}).exitCode, 0u);
    const std::string file = folder.File("Geo-" + UtcDate() + "-001.jpg");
    EXPECT_GT(WaitForStableFile(file), 0u) << file;
    return file;
  }

  static std::string Head(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static bool HasExifBlock(const std::string& file) {
    return Head(file).substr(24, 6) == std::string("Exif\0\0", 6);
  }

  TempFolder folder;
  TempFolder scratch;
};

}  // namespace

TEST_F(GeotagTest, TheSimulatorsPositionGoesIntoTheGpsTagsAndTheStatusText) {
  FakeSimProcess simulator({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"});
  GlimpsoProcess glimpso;
  const std::string file = Capture();

  const std::optional<GpsFix> fix = ReadJpegFileGps(file);
  ASSERT_TRUE(fix);
  EXPECT_NEAR(fix->latitude, 52.45, 1e-5);
  EXPECT_NEAR(fix->longitude, 4.6, 1e-5);
  ASSERT_TRUE(fix->altitudeMetres);
  EXPECT_NEAR(*fix->altitudeMetres, 12345 * 0.3048, 0.01);

  // A click on the file in "All snaps" says where it was taken.
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 1; }, 10000));
  ClickListItem(list, 0);
  const std::string expected =
      "Filename copied to clipboard: \"" + file + "\", taken at N52* 27.00 E4* 36.00, FL123";
  EXPECT_TRUE(WaitUntil([&] { return glimpso.StatusText() == expected; }, 10000)) << glimpso.StatusText();
  EXPECT_EQ(glimpso.Unload(), 0u);

  if (const char* keep = std::getenv("GLIMPSO_KEEP_CAPTURE")) {
    EXPECT_TRUE(CopyFileA(file.c_str(), keep, FALSE));
  }
}

// Every capture has its EXIF block; the GPS tags only with a simulator and the setting on.
TEST_F(GeotagTest, NoGpsTagsWithoutASimulatorOrWithTheSettingOff) {
  for (const bool simulatorRunning : {false, true}) {
    SCOPED_TRACE(simulatorRunning ? "setting off" : "no simulator");
    if (simulatorRunning) GlimpsoRegistry::Set("GeotagCheck", "false");
    std::optional<FakeSimProcess> simulator;
    if (simulatorRunning) simulator.emplace(std::vector<std::string>{"--lat", "-33.9", "--lon", "151.2"});
    GlimpsoProcess glimpso;
    const std::string file = Capture();
    EXPECT_TRUE(HasExifBlock(file));
    EXPECT_FALSE(ReadJpegFileGps(file));
    EXPECT_EQ(glimpso.Unload(), 0u);
    DeleteFileA(file.c_str());
  }
}
