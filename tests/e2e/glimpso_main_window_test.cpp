// Glimpso.exe end to end: the main window going to the tray and back, and what it writes then.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/TestFiles.h"
#include "vcl/WideText.h"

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

namespace {

// The edits of the settings page in their order: folder, prefix, overlay, overlay top.
BOOL CALLBACK AddSingleLineEdit(HWND window, LPARAM edits) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  if (lstrcmpiA(name, "Edit") == 0 && !(style & ES_MULTILINE))
    reinterpret_cast<std::vector<HWND>*>(edits)->push_back(window);
  return TRUE;
}

std::vector<HWND> SettingsEdits(HWND main) {
  std::vector<HWND> edits;
  EnumChildWindows(main, &AddSingleLineEdit, reinterpret_cast<LPARAM>(&edits));
  return edits;
}

}  // namespace

TEST_F(MainWindowTest, PrefixRefusesTheNineCharactersAFileNameCannotHold) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoProcess glimpso;
  const std::vector<HWND> edits = SettingsEdits(glimpso.MainWindow());
  ASSERT_GE(edits.size(), 2u);
  const HWND prefix = edits[1];
  ASSERT_EQ(WindowText(prefix), "Desk");
  SendTo(prefix, EM_SETSEL, 4, 4);
  for (const char c : std::string("\\/:*?\"<>|x")) SendTo(prefix, WM_CHAR, static_cast<unsigned char>(c), 1);
  EXPECT_EQ(WindowText(prefix), "Deskx");  // only the x got through
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(GlimpsoRegistry::Get("Prefix"), "Deskx");
}

TEST_F(MainWindowTest, EnterInTheFolderFieldOffersToCreateAMissingFolder) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoProcess glimpso;
  const HWND folderEdit = SettingsEdits(glimpso.MainWindow()).at(0);
  const std::string missing = folder.File("made\\by\\enter");
  SendTo(folderEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(vcl::ToWide(missing).c_str()));
  PostMessageW(folderEdit, WM_CHAR, VK_RETURN, 1);
  const HWND question = WaitForMessageBox("Create folder?", glimpso.Process().Id());
  EXPECT_NE(MessageBoxText(question).find(missing), std::string::npos);
  PressDialogButton(question, IDYES);
  EXPECT_TRUE(
      WaitUntil([&] { return GetFileAttributesA(missing.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10000));
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(MainWindowTest, TrayMenuSettingsBringsTheWindowBackOnItsSettingsPage) {
  PresetQuietSettings(folder.Path(), "Desk");
  GlimpsoProcess glimpso;
  const HWND main = glimpso.MainWindow();
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return InTray(main); }, 10000));

  const HWND tray = WaitForWindow({"TSystrayWindow", "", glimpso.Process().Id()}, 10000);
  // The shell of version 4 after a right click on the icon: the event and the icon in lParam.
  PostMessageW(tray, 0x0800, MAKEWPARAM(20, 20), MAKELPARAM(WM_CONTEXTMENU, 1));
  const HWND menu = WaitForWindow({"#32768", "", 0}, 10000);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(menu) != FALSE; }, 10000));
  Sleep(300);  // the menu's own message loop takes over
  // Down to the second item, "&Settings", and Enter.
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(menu); }, 10000));
  EXPECT_TRUE(
      WaitUntil([&] { return SendTo(glimpso.Control("SysTabControl32", ""), TCM_GETCURSEL) == 1; }, 10000));
  EXPECT_FALSE(InTray(main));
  EXPECT_EQ(glimpso.Unload(), 0u);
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
