// The capture key end to end: a combination pressed anywhere takes the chosen monitor straight
// from the screen, leaving the clipboard as it was; a key held elsewhere or a stored text that
// names none is told at once; the tray menu opens the snapshot folder.

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Bitmap.h"
#include "imaging/Jpegvclglue.h"
#include "support/ClipboardAccess.h"
#include "support/DesktopWindows.h"
#include "support/GlimpsoProcess.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"

using namespace e2e;

namespace {

// Ctrl+Shift+F12 through the session's input, as a keyboard would.
void PressCtrlShiftF12() {
  std::vector<INPUT> keys;
  for (WORD key : {VK_CONTROL, VK_SHIFT, VK_F12}) {
    INPUT down{};
    down.type = INPUT_KEYBOARD;
    down.ki.wVk = key;
    keys.push_back(down);
  }
  for (WORD key : {VK_F12, VK_SHIFT, VK_CONTROL}) {
    INPUT up{};
    up.type = INPUT_KEYBOARD;
    up.ki.wVk = key;
    up.ki.dwFlags = KEYEVENTF_KEYUP;
    keys.push_back(up);
  }
  ASSERT_EQ(SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)), keys.size());
}

// The combination held by this test process, as by another program.
class HeldHotKey {
 public:
  HeldHotKey() : held_(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_SHIFT | MOD_NOREPEAT, VK_F12) != FALSE) {}
  ~HeldHotKey() {
    if (held_) UnregisterHotKey(nullptr, 7);
  }
  bool Held() const { return held_; }

 private:
  bool held_;
};

struct TitleSearch {
  std::string part;
  HWND found = nullptr;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TitleSearch*>(data);
  if (IsWindowVisible(window) && WindowText(window).find(search->part) != std::string::npos) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of any process whose title holds the text; null when none.
HWND WindowTitled(const std::string& part) {
  TitleSearch search{part};
  EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class CaptureKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PresetQuietSettings(folder.Path(), "Key");
    GlimpsoRegistry::Set("CaptureKey", "Ctrl+Shift+F12");
  }
  void TearDown() override { GlimpsoRegistry::Clear(); }

  std::string SnapName(int number) const {
    char text[32];
    std::snprintf(text, sizeof text, "-%03d.jpg", number);
    return folder.File("Key-" + UtcDate() + text);
  }

  TempFolder folder;
};

}  // namespace

TEST_F(CaptureKeyTest, TheKeyTakesTheChosenMonitorWithTheOverlayAndLeavesTheClipboardAlone) {
  GlimpsoRegistry::Set("Monitor", "1");
  GlimpsoRegistry::Set("Overlay", "Key shot");
  GlimpsoProcess glimpso;  // puts "before Glimpso" on the clipboard
  ASSERT_EQ(ReadClipboardText(), "before Glimpso");

  // Two presses in a row: the second waits for the first and is saved too.
  PressCtrlShiftF12();
  PressCtrlShiftF12();
  ASSERT_GT(WaitForStableFile(SnapName(1)), 0u);
  ASSERT_GT(WaitForStableFile(SnapName(2)), 0u);
  vcl::TBitmap picture;
  LoadFromJpgFile(picture, SnapName(1));
  EXPECT_EQ(picture.Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(picture.Height(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_GT(CountAmberPixels(picture, 14, 14, 300, 60), 30) << "the overlay at the top left";
  EXPECT_EQ(ReadClipboardText(), "before Glimpso") << "the clipboard is not touched";
  EXPECT_TRUE(WaitUntil([&] { return glimpso.LastSavedText() == "Last saved: " + SnapName(2); }, 5000))
      << glimpso.LastSavedText();
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(GlimpsoRegistry::Get("CaptureKey"), "Ctrl+Shift+F12");
}

TEST_F(CaptureKeyTest, AKeyHeldByAnotherProgramIsToldAtOnce) {
  const HeldHotKey other;
  ASSERT_TRUE(other.Held());
  GlimpsoProcess glimpso;
  const std::string taken =
      "The capture key Ctrl+Shift+F12 is taken by another program; choose another on Settings";
  EXPECT_TRUE(WaitUntil([&] { return glimpso.StatusText() == taken; }, 5000)) << glimpso.StatusText();
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(GlimpsoRegistry::Get("CaptureKey"), "Ctrl+Shift+F12") << "the choice stays";
}

TEST_F(CaptureKeyTest, AStoredTextThatNamesNoKeyGivesNoKeyAndSaysSo) {
  GlimpsoRegistry::Set("CaptureKey", "Ctrl+Shift");
  GlimpsoProcess glimpso;
  EXPECT_TRUE(WaitUntil(
      [&] {
        return glimpso.StatusText() ==
               "The capture key \"Ctrl+Shift\" in the settings names no key; choose another on Settings";
      },
      5000))
      << glimpso.StatusText();
  const HeldHotKey free;
  EXPECT_TRUE(free.Held()) << "Glimpso holds no key, not even the default";
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(GlimpsoRegistry::Get("CaptureKey"), "Ctrl+Shift") << "the user's text is kept to be seen";
}

TEST_F(CaptureKeyTest, TheTrayMenuOpensTheSnapshotFolder) {
  GlimpsoProcess glimpso;
  const HWND main = glimpso.MainWindow();
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(main) || IsIconic(main); }, 10000));
  const HWND tray = WaitForWindow({"TSystrayWindow", "", glimpso.Process().Id()}, 10000);
  PostMessageW(tray, 0x0800, MAKEWPARAM(20, 20), MAKELPARAM(WM_CONTEXTMENU, 1));  // version 4 of the protocol
  const HWND menu = WaitForWindow({"#32768", "", 0}, 10000);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(menu) != FALSE; }, 10000));
  Sleep(300);  // the menu's own message loop takes over
  // "&Open", "&Settings", then "Open snapshot folder".
  for (int i = 0; i < 3; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(menu); }, 10000));
  // Explorer titles its window with the folder's name (or its path).
  const std::string name = folder.Path().substr(folder.Path().find_last_of('\\') + 1);
  HWND explorer = nullptr;
  EXPECT_TRUE(WaitUntil(
      [&] {
        explorer = WindowTitled(name);
        return explorer != nullptr;
      },
      15000))
      << "no window titled " << name << "; status: " << glimpso.StatusText();
  if (explorer) PostMessageW(explorer, WM_CLOSE, 0, 0);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// Under Wine no game controller is attached: what shows is that the raw input of controllers is
// had (the reading starts) and that the wait ends after its time with the button as it was.
TEST_F(CaptureKeyTest, LearnWaitsForAControllerButtonAndKeepsTheOldOneWhenNoneComes) {
  GlimpsoRegistry::Set("CaptureButton", "046D:C215 button 3");
  GlimpsoProcess glimpso;
  const HWND shown = glimpso.Control("Edit", "046D:C215 button 3");
  ASSERT_TRUE(shown) << "the stored button is shown";
  PostMessageW(glimpso.Control("Button", "Learn..."), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return WindowText(shown) == "Press a button on a game controller..."; }, 5000))
      << glimpso.StatusText();
  EXPECT_TRUE(WaitUntil(
      [&] {
        return glimpso.StatusText() == "No controller button was pressed; the capture button stays as it was";
      },
      15000))
      << glimpso.StatusText();
  EXPECT_EQ(WindowText(shown), "046D:C215 button 3");
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(GlimpsoRegistry::Get("CaptureButton"), "046D:C215 button 3");
}

namespace {

// The keys pressed in order and let go in reverse, each with its scan code as a keyboard sends
// it (the hot-key control reads the key from that under Wine).
void SendKeys(std::initializer_list<WORD> down) {
  std::vector<INPUT> keys;
  const auto key = [&](WORD vk, DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = flags;
    keys.push_back(in);
  };
  for (WORD vk : down) key(vk, 0);
  for (auto vk = std::rbegin(down); vk != std::rend(down); ++vk) key(*vk, KEYEVENTF_KEYUP);
  ASSERT_EQ(SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)), keys.size());
}

}  // namespace

TEST_F(CaptureKeyTest, ACombinationPressedInTheControlBecomesTheKeyAndATypingKeyIsRefused) {
  GlimpsoProcess glimpso;
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 1);
  const HWND control = glimpso.Control("msctls_hotkey32", "");
  ASSERT_TRUE(control);
  SetForegroundWindow(glimpso.MainWindow());
  // A click on the control, posted: the mouse pointer of the session stays where it is.
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Sleep(300);  // the focus moves through Glimpso's message loop
  SendKeys({VK_MENU, VK_F11});
  EXPECT_TRUE(WaitUntil([] { return HeldHotKey().Held(); }, 5000)) << "Ctrl+Shift+F12 is given up";
  EXPECT_FALSE(RegisterHotKey(nullptr, 8, MOD_ALT, VK_F11)) << "Alt+F11 is Glimpso's now";
  SendKeys({'A'});  // would take the letter from every program: refused, Alt+F11 stays
  Sleep(500);
  EXPECT_FALSE(RegisterHotKey(nullptr, 8, MOD_ALT, VK_F11));
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(GlimpsoRegistry::Get("CaptureKey"), "Alt+F11");
}
