// Glimpso.exe end to end: the settings it reads at start and writes at its end.

#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/PictureFiles.h"
#include "e2e/support/TestFiles.h"
#include "imaging/Jpegvclglue.h"

using namespace e2e;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void TearDown() override { GlimpsoRegistry::Clear(); }
  std::string Snap(const std::string& prefix, const char* number = "001") const {
    return folder.File(prefix + "-" + UtcDate() + "-" + number + ".jpg");
  }
  static void Put(const std::vector<std::string>& args) { ASSERT_EQ(RunClipput(args).exitCode, 0u); }
  TempFolder folder;
};

// Reads the value as the program wrote it: REG_SZ with its terminating NUL.
std::string WrittenValue(const std::string& name) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Glimpso", 0, KEY_READ, &key), ERROR_SUCCESS);
  char buffer[1024] = {};
  DWORD size = sizeof buffer, type = 0;
  const LONG status =
      RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  EXPECT_EQ(status, ERROR_SUCCESS) << name;
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << name;
  EXPECT_TRUE(size > 0 && buffer[size - 1] == '\0') << name << " ends in a NUL";
  return buffer;
}

// The threads the process has now, from the system's list.
int ThreadsOf(DWORD processId) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    count += entry.th32OwnerProcessID == processId;
  CloseHandle(snapshot);
  return count;
}

}  // namespace

TEST_F(SettingsTest, AllTenValuesAreWrittenAtTheEnd) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoRegistry::Set("JpgQuality", "7");  // shown as 25, and written back so
  GlimpsoRegistry::Set("Overlay", "Flight 12");
  GlimpsoRegistry::Set("ClickShotCheck", "True");
  GlimpsoRegistry::SetDword("SaveHalfSize", 1);  // not a text: the default
  GlimpsoRegistry::Set("Monitor", "9");          // beyond the list: entire desktop
  GlimpsoRegistry::Set("GeotagCheck", "false");
  GlimpsoProcess glimpso;
  EXPECT_EQ(WindowText(glimpso.MainWindow()), "Glimpso Flight 12");
  EXPECT_EQ(glimpso.Unload(), 0u);

  const std::pair<const char*, std::string> expected[] = {
      {"JpgQuality", "25"},    {"SoundsCheck", "false"},  {"ClickShotCheck", "true"},
      {"Monitor", "0"},        {"SaveHalfSize", "false"}, {"Overlay", "Flight 12"},
      {"FsimEnable", "false"}, {"FsimLatLon", "false"},   {"Folder", folder.Path()},
      {"Prefix", "Desk"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(WrittenValue(name), value) << name;
  EXPECT_EQ(WrittenValue("GeotagCheck"), "false");
}

TEST_F(SettingsTest, FirstRunUsesTheDefaultsAndAltF4WritesThem) {
  GlimpsoRegistry::Clear();
  GlimpsoProcess glimpso;
  EXPECT_EQ(WindowText(glimpso.MainWindow()), "Glimpso ");
  EXPECT_EQ(glimpso.AltF4(), 0u);

  EXPECT_EQ(WrittenValue("JpgQuality"), "90");
  EXPECT_EQ(WrittenValue("SoundsCheck"), "true");
  EXPECT_EQ(WrittenValue("FsimEnable"), "true");
  EXPECT_EQ(WrittenValue("FsimLatLon"), "false");
  EXPECT_EQ(WrittenValue("GeotagCheck"), "true");
  EXPECT_EQ(WrittenValue("SaveHalfSize"), "false");
  EXPECT_EQ(WrittenValue("ClickShotCheck"), "false");
  EXPECT_EQ(WrittenValue("Overlay"), "");
  EXPECT_EQ(WrittenValue("Monitor"), "0");
  const std::string programFolder = BinFolder() + "\\";
  EXPECT_EQ(_stricmp(WrittenValue("Folder").c_str(), programFolder.c_str()), 0) << WrittenValue("Folder");
  char computer[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof computer;
  ASSERT_TRUE(GetComputerNameA(computer, &size));
  EXPECT_EQ(WrittenValue("Prefix"), std::string(computer, size));
}

TEST_F(SettingsTest, PresetValuesChangeTheNextCapture) {
  PresetQuietSettings(folder.Path(), "Low");
  GlimpsoRegistry::Set("JpgQuality", "25");
  {
    GlimpsoProcess glimpso;
    Put({"--picture", "800x600", "--pattern", "desktop", "--as", "ddb"});
    ASSERT_GT(WaitForStableFile(Snap("Low")), 0u);
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
  GlimpsoRegistry::Set("Prefix", "High");
  GlimpsoRegistry::Set("JpgQuality", "100");
  {
    GlimpsoProcess glimpso;
    Put({"--picture", "800x600", "--pattern", "desktop", "--as", "ddb"});
    ASSERT_GT(WaitForStableFile(Snap("High")), 0u);
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
  EXPECT_GT(WaitForStableFile(Snap("High")), 2 * WaitForStableFile(Snap("Low")));
}

TEST_F(SettingsTest, CropToTheOnlyMonitorKeepsTheWholePictureAndOtherSizesStayWhole) {
  PresetQuietSettings(folder.Path(), "Mon");
  GlimpsoRegistry::Set("Monitor", "1");
  GlimpsoProcess glimpso;
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  Put({"--picture", std::to_string(width) + "x" + std::to_string(height), "--as", "ddb"});
  ASSERT_GT(WaitForStableFile(Snap("Mon")), 0u);
  EXPECT_EQ(JpegSize(Snap("Mon")).width, width);
  EXPECT_EQ(JpegSize(Snap("Mon")).height, height);

  Put({"--picture", "640x480", "--as", "ddb"});  // a picture of one window: no crop, no message
  ASSERT_GT(WaitForStableFile(Snap("Mon", "002")), 0u);
  EXPECT_EQ(JpegSize(Snap("Mon", "002")).width, 640);
  EXPECT_FALSE(FindTopLevelWindow({"#32770", "Glimpso", glimpso.Process().Id()}));
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(SettingsTest, EndOfTheWindowsSessionWritesTheSettingsAtOnce) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoProcess glimpso;
  // The process may be ended right after this message, without any destructor running.
  DWORD_PTR result = 0;
  SendMessageTimeoutA(glimpso.MainWindow(), WM_ENDSESSION, TRUE, 0, SMTO_BLOCK, 5000, &result);
  EXPECT_EQ(WrittenValue("JpgQuality"), "90");
  EXPECT_EQ(WrittenValue("Prefix"), "Desk");
  glimpso.Process().Kill();
}

// The Restart Manager's end of the session (an installer that must replace a running program):
// the settings are written, and Glimpso ends by itself, waiting for no worker.
TEST_F(SettingsTest, TheRestartManagersEndOfTheSessionEndsGlimpso) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoProcess glimpso;
  DWORD_PTR result = 0;
  SendMessageTimeoutA(glimpso.MainWindow(), WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_BLOCK, 5000,
                      &result);
  EXPECT_EQ(WrittenValue("Prefix"), "Desk");
  ASSERT_TRUE(glimpso.Process().WaitForExit(10000));
  EXPECT_EQ(glimpso.Process().ExitCode(), 0u);
}

// The installer ends a running Glimpso this way before it replaces the program's files.
TEST_F(SettingsTest, AnUnloadRequestFromAnotherProgramEndsItWithTheSettingsSaved) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoProcess glimpso;
  GlimpsoRegistry::Set("Prefix", "Stale");  // changed behind its back: the program's own value wins
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutW(glimpso.MainWindow(), RegisterWindowMessageW(L"Glimpso.Unload"), 0, 0,
                                SMTO_ABORTIFHUNG, 5000, &answer),
            0);
  EXPECT_EQ(answer, 1u) << "the answer that tells the sender it reached Glimpso";
  ASSERT_TRUE(glimpso.Process().WaitForExit(20000));
  EXPECT_EQ(glimpso.Process().ExitCode(), 0u);
  EXPECT_EQ(WrittenValue("Prefix"), "Desk");
}

// The JPEG coding threads start with the first large capture and end with the session.
TEST_F(SettingsTest, EndOfTheWindowsSessionEndsTheCodingThreads) {
  PresetQuietSettings(folder.Path(), "Threads");
  GlimpsoProcess glimpso;
  const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16) - 1;
  const int before = ThreadsOf(glimpso.Process().Id());
  Put({"--picture", "1280x1024", "--as", "ddb"});
  ASSERT_GT(WaitForStableFile(Snap("Threads")), 0u);
  const int coding = ThreadsOf(glimpso.Process().Id());
  EXPECT_EQ(coding, before + workers);

  DWORD_PTR result = 0;
  SendMessageTimeoutA(glimpso.MainWindow(), WM_ENDSESSION, TRUE, 0, SMTO_BLOCK, 5000, &result);
  EXPECT_EQ(ThreadsOf(glimpso.Process().Id()), coding - workers);
  glimpso.Process().Kill();
}

// The overlay's place and style as chosen on the settings page: drawn lower, larger and in
// another colour; with none of these stored, the capture keeps amber Arial 24 pt at 14 px.
TEST_F(SettingsTest, OverlayPlaceAndStyleFollowTheStoredChoice) {
  PresetQuietSettings(folder.Path(), "Styled");
  GlimpsoRegistry::Set("Overlay", "HHHHHHHH");
  GlimpsoRegistry::Set("OverlayTop", "200");
  GlimpsoRegistry::Set("OverlayFontSize", "48");
  GlimpsoRegistry::Set("OverlayFontColor", "65280");  // 0x00FF00: green
  {
    GlimpsoProcess glimpso;
    const std::string black = folder.File("black.bmp");
    WriteBmpFile(black, vcl::TBitmap(640, 480));
    Put({"--bmp", black});
    ASSERT_GT(WaitForStableFile(Snap("Styled")), 0u);
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
  vcl::TBitmap picture;
  LoadFromJpgFile(picture, Snap("Styled"));
  int greenAbove = 0, greenBelow = 0, lowest = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const unsigned char* p = picture.ScanLine(y) + 3 * x;  // blue, green, red
      if (p[1] > 180 && p[0] < 90 && p[2] < 90) {
        (y < 200 ? greenAbove : greenBelow) += 1;
        lowest = std::max(lowest, y);
      }
    }
  EXPECT_EQ(greenAbove, 0);
  EXPECT_GT(greenBelow, 200);
  EXPECT_GT(lowest, 200 + 30) << "48 pt glyphs reach further down than 24 pt ones";
  EXPECT_EQ(CountAmberPixels(picture, 0, 0, picture.Width(), picture.Height()), 0);
  EXPECT_EQ(GlimpsoRegistry::Get("OverlayFontColor"), "65280");  // written back as read
}

// "Flight simulator:" shows the stored choice, a bad one as Automatic, and writes what it shows.
// X-Plane's address and port are only read: they have no control.
TEST_F(SettingsTest, FlightSimulatorChoiceIsReadAndWrittenBack) {
  const struct {
    const char* stored;  // null: none
    const char* shown;
    const char* written;
  } cases[] = {{"xplane", "X-Plane", "xplane"},
               {"fsuipc", "FSUIPC (Microsoft Flight Simulator, Prepar3D, FSX)", "fsuipc"},
               {"XPLANE", "Automatic (FSUIPC first, then X-Plane)", "auto"},
               {nullptr, "Automatic (FSUIPC first, then X-Plane)", "auto"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    PresetQuietSettings(folder.Path(), "Sim");
    if (c.stored) GlimpsoRegistry::Set("Simulator", c.stored);
    GlimpsoRegistry::Set("XPlaneHost", "pc.local");
    GlimpsoProcess glimpso;
    const HWND combo = glimpso.Control("ComboBox", c.shown);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(WindowText(combo), c.shown);
    EXPECT_EQ(glimpso.Unload(), 0u);
    EXPECT_EQ(WrittenValue("Simulator"), c.written);
    EXPECT_EQ(GlimpsoRegistry::Get("XPlaneHost"), "pc.local") << "left as the user wrote it";
    EXPECT_FALSE(GlimpsoRegistry::Get("XPlanePort"));
  }

  // A choice made on the page is what is written.
  PresetQuietSettings(folder.Path(), "Sim");
  GlimpsoProcess glimpso;
  const HWND combo = glimpso.Control("ComboBox", "Automatic");
  ASSERT_NE(combo, nullptr);
  SendTo(combo, CB_SETCURSEL, 2);
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(WrittenValue("Simulator"), "xplane");
}
