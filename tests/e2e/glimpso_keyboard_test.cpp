// Glimpso.exe driven by keys as a keyboard user drives it: keys through the session's input
// (SendInput from this process, so that the modifiers are really held), the focus read from the
// window's thread. Every page is reached as in a property sheet.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/TestFiles.h"

using namespace e2e;

namespace {

// The key with the modifiers held, through the session's input.
void Press(std::initializer_list<WORD> held, WORD key) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_PRIOR || vk == VK_NEXT) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    inputs.push_back(input);
  };
  for (WORD modifier : held) add(modifier, false);
  add(key, false);
  add(key, true);
  for (auto it = std::rbegin(held); it != std::rend(held); ++it) add(*it, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The settings of a quiet run, before the program starts.
struct QuietSettings {
  explicit QuietSettings(const TempFolder& folder) { PresetQuietSettings(folder.Path(), "Keys"); }
  ~QuietSettings() { GlimpsoRegistry::Clear(); }
};

class KeyboardTest : public ::testing::Test {
 protected:
  // Keys go to the foreground window: Glimpso is brought there first, as the window tests that
  // may run beside this one take it now and then.
  void Press(std::initializer_list<WORD> held, WORD key) const {
    SetForegroundWindow(main);
    WaitUntil([&] { return GetForegroundWindow() == main; }, 5000);
    ::Press(held, key);
  }
  // The window with the keyboard focus in the main window's thread.
  HWND Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info);
    return info.hwndFocus;
  }
  HWND Tabs() const { return glimpso.Control("SysTabControl32", ""); }
  int ActiveTab() const { return static_cast<int>(SendTo(Tabs(), TCM_GETCURSEL)); }
  // The shown page: the one visible sheet.
  HWND ShownSheet() const {
    HWND shown = nullptr;
    for (HWND sheet = FindWindowExA(main, nullptr, "TTabSheet", nullptr); sheet;
         sheet = FindWindowExA(main, sheet, "TTabSheet", nullptr))
      if (IsWindowVisible(sheet)) shown = sheet;
    return shown;
  }
  // The first Tab stop of the shown page, where a page switch puts the focus.
  HWND FirstControlOfShownPage() const { return GetNextDlgTabItem(ShownSheet(), nullptr, FALSE); }
  bool FocusOnFirstControlOf(int tab) const {
    return ActiveTab() == tab && Focus() && Focus() == FirstControlOfShownPage();
  }

  TempFolder folder;
  QuietSettings settings{folder};
  GlimpsoProcess glimpso;
  HWND main = glimpso.MainWindow();
};

}  // namespace

TEST_F(KeyboardTest, AtStartTheFocusIsOnTheFirstControlOfTheShownPage) {
  // Only if a window test beside this one took the foreground: activation gives the focus back.
  if (GetForegroundWindow() != main) SetForegroundWindow(main);
  EXPECT_TRUE(WaitUntil([&] { return FocusOnFirstControlOf(0); }, 10000))
      << "focus " << Focus() << ", first " << FirstControlOfShownPage();
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysSwitchPagesFromAnywhereAndTheFocusFollows) {
  ASSERT_TRUE(WaitUntil([&] { return FocusOnFirstControlOf(0); }, 10000));
  struct Step {
    std::initializer_list<WORD> held;
    WORD key;
    int tab;
  } steps[] = {
      {{VK_CONTROL}, VK_TAB, 1},           {{VK_CONTROL}, VK_NEXT, 2},
      {{VK_CONTROL}, VK_TAB, 0},            // round from the last page to the first
      {{VK_CONTROL, VK_SHIFT}, VK_TAB, 2},  // and back
      {{VK_CONTROL}, VK_PRIOR, 1},         {{VK_CONTROL, VK_SHIFT}, VK_TAB, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tab);
    Press(step.held, step.key);
    EXPECT_TRUE(WaitUntil([&] { return FocusOnFirstControlOf(step.tab); }, 10000))
        << "page " << ActiveTab() << ", focus " << Focus();
  }
  // From a control deeper in the page as well: the switch is the window's, not the control's.
  Press({VK_CONTROL}, VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return FocusOnFirstControlOf(1); }, 10000));
  Press({}, VK_TAB);
  Press({}, VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return Focus() != FirstControlOfShownPage(); }, 10000));
  Press({VK_CONTROL}, VK_NEXT);
  EXPECT_TRUE(WaitUntil([&] { return FocusOnFirstControlOf(2); }, 10000));
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// Tab walks the shown page's controls and the tab strip, round, and never a hidden page's; a
// switch by the program (as a click on a tab) moves the focus onto the shown page too.
TEST_F(KeyboardTest, TabReachesTheStripAndNoHiddenPage) {
  for (int tab : {1, 2}) {
    SCOPED_TRACE(tab);
    SendTo(Tabs(), TCM_SETCURFOCUS, tab);
    ASSERT_TRUE(WaitUntil([&] { return FocusOnFirstControlOf(tab); }, 10000));
    const HWND sheet = ShownSheet();
    bool reachedStrip = false;
    for (int press = 0; press < 40 && !reachedStrip; ++press) {
      const HWND before = Focus();
      Press({}, VK_TAB);
      ASSERT_TRUE(WaitUntil([&] { return Focus() != before; }, 5000)) << "Tab did not move the focus";
      const HWND focus = Focus();
      reachedStrip = focus == Tabs();
      EXPECT_TRUE(reachedStrip || IsChild(sheet, focus)) << "focus on " << focus << " outside the shown page";
    }
    EXPECT_TRUE(reachedStrip);
    // From the strip, Tab goes into the page again.
    Press({}, VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return IsChild(sheet, Focus()) != FALSE; }, 5000));
  }
  EXPECT_EQ(glimpso.Unload(), 0u);
}
