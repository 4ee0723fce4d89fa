// Glimpso.exe end to end: the main window going to the tray and back, and what it writes then.

#include <windows.h>

#include <gtest/gtest.h>

#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/TestFiles.h"

using namespace e2e;

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { GlimpsoRegistry::Clear(); }
  TempFolder folder;
};

bool InTray(HWND window) {
  return !IsWindowVisible(window) || IsIconic(window);
}

}  // namespace

TEST_F(MainWindowTest, CloseBoxAndEscGoToTheTrayAndWriteTheSettingsThere) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoRegistry::Set("OverlayTop", "not a number");  // the default instead
  GlimpsoProcess glimpso;
  ASSERT_FALSE(InTray(glimpso.MainWindow()));
  EXPECT_FALSE(GlimpsoRegistry::Get("JpgQuality"));  // nothing written at start

  PostMessageA(glimpso.MainWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return InTray(glimpso.MainWindow()); }, 10000));
  EXPECT_TRUE(WaitUntil([] { return GlimpsoRegistry::Get("JpgQuality").has_value(); }, 10000));
  EXPECT_EQ(GlimpsoRegistry::Get("JpgQuality"), "90");
  EXPECT_EQ(GlimpsoRegistry::Get("Prefix"), "Desk");
  EXPECT_EQ(GlimpsoRegistry::Get("OverlayTop"), "14");
  EXPECT_TRUE(IsWindow(glimpso.MainWindow())) << "the close box only hides the program";

  // Back from the tray through the tray menu's "&Open" path: the application's restore.
  ShowWindow(glimpso.MainWindow(), SW_RESTORE);
  GlimpsoRegistry::Clear();
  PostMessageA(glimpso.MainWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(WaitUntil([] { return GlimpsoRegistry::Get("Prefix").has_value(); }, 10000));
  EXPECT_EQ(GlimpsoRegistry::Get("Folder"), folder.Path());
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(MainWindowTest, AltF4EndsWhateverOtherModifiersAreHeld) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoProcess glimpso;
  EXPECT_EQ(glimpso.AltF4(), 0u);
  EXPECT_EQ(GlimpsoRegistry::Get("Prefix"), "Desk");
}

// The display arrangement changed: the monitor list is read again and keeps the chosen monitor.
// Wine's monitors come from the X display once per session, so only the message is real here.
TEST_F(MainWindowTest, ADisplayChangeRefillsTheMonitorListKeepingTheChoice) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoRegistry::Set("Monitor", "1");
  GlimpsoProcess glimpso;
  HWND combo = glimpso.Control("COMBOBOX", "");
  ASSERT_TRUE(combo);
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
  ASSERT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  // A stale item that a refill removes.
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Monitor #2, 800x600"));
  ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);

  SendMessageW(glimpso.MainWindow(), WM_DISPLAYCHANGE, 24, MAKELPARAM(1280, 1024));
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1) << "the monitor chosen is still there";
  EXPECT_EQ(glimpso.AltF4(), 0u);
  EXPECT_EQ(GlimpsoRegistry::Get("Monitor"), "1");
}
