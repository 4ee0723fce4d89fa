// Where a question or an error raised by a capture goes: Wine puts every box in front anyway,
// so the decision is checked on real windows in each state.
#include "vcl/MessageBoxPlacement.h"

#include <gtest/gtest.h>

TEST(MessageBoxPlacement, OwnedWhileTheWindowIsOnScreenElseOnItsOwnAndOnTop) {
  const HWND window = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200,
                                      nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  struct Case {
    const char* state;
    int show;
    bool owned;
  } cases[] = {
      {"shown", SW_SHOWNORMAL, true},
      {"minimised", SW_MINIMIZE, false},
      {"hidden in the tray", SW_HIDE, false},
  };
  for (const Case& c : cases) {
    ShowWindow(window, c.show);
    const vcl::MessageBoxPlacement placement = vcl::PlaceMessageBox(window, MB_YESNO);
    EXPECT_EQ(placement.owner, c.owned ? window : nullptr) << c.state;
    EXPECT_EQ(placement.flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNO)) << c.state;
    EXPECT_TRUE(placement.flags & MB_SETFOREGROUND) << c.state;
    EXPECT_EQ((placement.flags & MB_TOPMOST) != 0, !c.owned) << c.state;
  }
  DestroyWindow(window);
  const vcl::MessageBoxPlacement none = vcl::PlaceMessageBox(nullptr, MB_OK | MB_ICONERROR);
  EXPECT_EQ(none.owner, nullptr);
  EXPECT_EQ(none.flags, static_cast<UINT>(MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST));
}
