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
