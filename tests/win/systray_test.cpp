// The tray icon with the shell replaced by a recorder, against a real main form of the
// application object.
#include "components/Systray.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/PopupMenu.h"

namespace {

struct ShellCall {
  DWORD message;
  NOTIFYICONDATAW data;
  std::wstring Tip() const { return (data.uFlags & NIF_TIP) ? data.szTip : L"(none)"; }
};

// Records every call; with forward set, also makes it to the real notification area. The
// version requests go apart from the record's changes (calls).
class RecordingShell : public TrayShell {
 public:
  bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) override {
    (message == NIM_SETVERSION ? versions : calls).push_back({message, data});
    if (forward) results.push_back(SystemTrayShell().NotifyIcon(message, data));
    return acceptVersion4 || message != NIM_SETVERSION;
  }
  std::vector<DWORD> Messages() const {
    std::vector<DWORD> messages;
    for (const ShellCall& call : calls) messages.push_back(call.message);
    return messages;
  }
  std::vector<ShellCall> calls;
  std::vector<ShellCall> versions;
  bool forward = false;
  bool acceptVersion4 = true;
  std::vector<bool> results;
};

class TestMain : public vcl::TForm {
 public:
  TestMain() : TForm(vcl::FormDesign{"TSystrayTestMain", "Tray test", 200, 100}) {}
};

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// As the shell of version 4 sends them: the event and the icon in lParam, the anchor in wParam.
void PostMouse(const TSystray& tray, std::initializer_list<UINT> events, POINT anchor = {}) {
  for (UINT event : events)
    PostMessageW(tray.MessageWindow(), TSystray::TrayCallbackMessage, MAKEWPARAM(anchor.x, anchor.y),
                 MAKELPARAM(event, 1));
  PumpMessages();
}

// The first layout: the icon in wParam, the mouse message in lParam.
void PostLegacyMouse(const TSystray& tray, std::initializer_list<UINT> mouseMessages) {
  for (UINT mouse : mouseMessages)
    PostMessageW(tray.MessageWindow(), TSystray::TrayCallbackMessage, 1, mouse);
  PumpMessages();
}

class SystrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vcl::Application().CreateForm(main);
    ShowWindow(main->Handle(), SW_SHOWNORMAL);
  }
  void TearDown() override {
    vcl::Application().DestroyForms();
    vcl::Application().OnMinimize = nullptr;
    vcl::Application().OnRestore = nullptr;
  }
  bool ButtonShown() const { return IsWindowVisible(main->Handle()); }

  TestMain* main = nullptr;
  RecordingShell shell;
};

TEST_F(SystrayTest, MinimizeShowsTheIconInsteadOfTheButtonAndRestoreReverses) {
  TSystray tray(shell);
  tray.SetHint("Glimpso");
  EXPECT_TRUE(shell.calls.empty());

  vcl::Application().Minimize();
  ASSERT_EQ(shell.Messages(), std::vector<DWORD>{NIM_ADD});
  const NOTIFYICONDATAW& added = shell.calls[0].data;
  EXPECT_EQ(added.cbSize, NOTIFYICONDATAW_V1_SIZE);
  EXPECT_EQ(added.hWnd, tray.MessageWindow());
  EXPECT_EQ(added.uID, 1u);
  EXPECT_EQ(added.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP));
  EXPECT_EQ(added.uCallbackMessage, 0x0800u);
  EXPECT_NE(added.hIcon, nullptr);
  EXPECT_EQ(shell.calls[0].Tip(), L"Glimpso");
  EXPECT_TRUE(tray.IconShown());
  EXPECT_FALSE(ButtonShown());

  vcl::Application().Minimize();  // already in the tray
  EXPECT_EQ(shell.calls.size(), 1u);

  vcl::Application().Restore();
  EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
  EXPECT_EQ(shell.calls[1].data.hWnd, tray.MessageWindow());
  EXPECT_FALSE(tray.IconShown());
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(IsIconic(main->Handle()));
}

TEST_F(SystrayTest, TheRealNotificationAreaTakesTheRecord) {
  shell.forward = true;
  TSystray tray(shell);
  tray.SetHint(std::string(80, 'h'));
  vcl::Application().Minimize();
  tray.SetHint("Short");
  vcl::Application().Restore();
  EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY, NIM_DELETE}));
  EXPECT_EQ(shell.results, (std::vector<bool>{true, true, true, true}));  // the version too
}

TEST_F(SystrayTest, ANotificationIsABalloonOnTheShownIconOnly) {
  shell.forward = true;
  TSystray tray(shell);
  EXPECT_FALSE(tray.ShowNotification("Glimpso", "not in the tray"));
  EXPECT_TRUE(shell.calls.empty());

  vcl::Application().Minimize();
  EXPECT_TRUE(tray.ShowNotification("Glimpso \xC3\xBC", std::string(300, 'n')));
  ASSERT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
  const NOTIFYICONDATAW& balloon = shell.calls[1].data;
  EXPECT_EQ(balloon.cbSize, NOTIFYICONDATAW_V2_SIZE);  // the first layout has no balloon
  EXPECT_EQ(balloon.hWnd, tray.MessageWindow());
  EXPECT_EQ(balloon.uID, 1u);
  EXPECT_EQ(balloon.uFlags, static_cast<UINT>(NIF_INFO));  // icon and tip stay as they are
  EXPECT_EQ(balloon.dwInfoFlags, static_cast<DWORD>(NIIF_WARNING));
  EXPECT_EQ(std::wstring(balloon.szInfoTitle), L"Glimpso \u00FC");
  EXPECT_EQ(std::wstring(balloon.szInfo), std::wstring(252, L'n') + L"...");
  EXPECT_EQ(shell.results, (std::vector<bool>{true, true, true}));  // the add, its version, the balloon

  vcl::Application().Restore();
  EXPECT_EQ(shell.calls.back().data.cbSize, NOTIFYICONDATAW_V1_SIZE);
  EXPECT_FALSE(tray.ShowNotification("Glimpso", "back on the taskbar"));
  EXPECT_EQ(shell.calls.size(), 3u);
}

TEST_F(SystrayTest, WithoutAnAssignedIconTheProgramsOwnShowsAtSmallIconSize) {
  TSystray tray(shell);
  vcl::Application().Minimize();
  ASSERT_EQ(shell.calls.size(), 1u);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(shell.calls[0].data.hIcon, &info));
  BITMAP mask{};
  GetObjectW(info.hbmMask, sizeof mask, &mask);
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  EXPECT_EQ(mask.bmWidth, GetSystemMetrics(SM_CXSMICON));
}

TEST_F(SystrayTest, AnAssignedIconIsACopyAndReplacesTheShownOne) {
  TSystray tray(shell);
  vcl::Application().Minimize();
  HICON given = LoadIconW(nullptr, MAKEINTRESOURCEW(32516));  // IDI_INFORMATION
  tray.SetIcon(given);
  ASSERT_NE(tray.Icon(), nullptr);
  EXPECT_NE(tray.Icon(), given);
  ASSERT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
  EXPECT_EQ(shell.calls[1].data.hIcon, tray.Icon());

  tray.SetIcon(tray.Icon());  // the very icon it holds
  EXPECT_EQ(shell.calls.size(), 2u);
  tray.SetIcon(nullptr);  // back to the program's icon
  ASSERT_EQ(shell.calls.size(), 3u);
  EXPECT_EQ(shell.calls[2].data.hIcon, shell.calls[0].data.hIcon);
}

TEST_F(SystrayTest, HintChangesReachTheShellOnlyWhileTheIconIsShown) {
  TSystray tray(shell);
  vcl::Application().Minimize();
  ASSERT_EQ(shell.calls.size(), 1u);
  EXPECT_EQ(shell.calls[0].data.uFlags & NIF_TIP, 0u);  // empty hint: no tip

  tray.SetHint("Flight 12");
  tray.SetHint("Flight 12");  // the same text: no call
  tray.SetHint(std::string(70, 'x'));
  tray.SetHint("");
  ASSERT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY, NIM_MODIFY, NIM_MODIFY}));
  EXPECT_EQ(shell.calls[1].Tip(), L"Flight 12");
  EXPECT_EQ(shell.calls[2].Tip(), std::wstring(60, L'x') + L"...");
  EXPECT_EQ(shell.calls[3].Tip(), L"(none)");

  vcl::Application().Restore();
  tray.SetHint("Glimpso \xC3\xBC");  // while hidden: only stored ...
  EXPECT_EQ(shell.calls.size(), 5u);
  vcl::Application().Minimize();  // ... and used by the next add
  EXPECT_EQ(shell.calls.back().Tip(), L"Glimpso \u00FC");
}

TEST_F(SystrayTest, EnabledDecidesWhetherTheIconFollowsTheApplication) {
  TSystray tray(shell);
  tray.SetEnabled(false);
  tray.SetEnabled(true);  // not minimized: nothing happens now
  tray.SetEnabled(false);
  vcl::Application().Minimize();
  EXPECT_TRUE(shell.calls.empty());
  EXPECT_TRUE(ButtonShown());  // minimized, but on the taskbar

  tray.SetEnabled(true);  // while minimized: into the tray at once
  EXPECT_EQ(shell.Messages(), std::vector<DWORD>{NIM_ADD});
  EXPECT_FALSE(ButtonShown());
  tray.SetEnabled(true);  // no change
  EXPECT_EQ(shell.calls.size(), 1u);

  tray.SetEnabled(false);  // and out again
  EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(IsIconic(main->Handle()));
}

TEST_F(SystrayTest, WhileDisabledAShownIconStaysAndIsDeaf) {
  TSystray tray(shell);
  vcl::Application().Minimize();
  ShowWindow(main->Handle(), SW_RESTORE);  // restored behind the component's back
  tray.SetEnabled(false);
  std::vector<std::string> events;
  tray.OnLeftClick = [&] { events.push_back("left"); };
  tray.OnDblClick = [&] { events.push_back("double"); };
  tray.OnRightClick = [&] { events.push_back("right"); };
  PostMouse(tray, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN});
  EXPECT_TRUE(events.empty());
  vcl::Application().Restore();  // removes none while disabled
  EXPECT_TRUE(tray.IconShown());
  EXPECT_EQ(shell.Messages(), std::vector<DWORD>{NIM_ADD});
}

TEST_F(SystrayTest, DestroyingTheComponentRemovesItsIcon) {
  {
    TSystray tray(shell);
    vcl::Application().Minimize();
  }
  EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
}

TEST_F(SystrayTest, NotificationsOfVersion4BecomeEvents) {
  TSystray tray(shell);
  vcl::Application().Minimize();  // the shell speaks of a shown icon only
  std::vector<std::string> events;
  tray.OnLeftClick = [&] { events.push_back("left"); };
  tray.OnDblClick = [&] { events.push_back("double"); };
  tray.OnRightClick = [&] { events.push_back("right"); };
  struct Case {
    std::initializer_list<UINT> mouse;
    std::vector<std::string> events;
  } cases[] = {
      {{WM_LBUTTONDOWN, WM_LBUTTONUP}, {"left"}},
      {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, {"left", "double"}},
      // The menu follows WM_CONTEXTMENU: after the right button, and for Shift+F10 or the menu key.
      {{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}, {"right"}},
      {{WM_CONTEXTMENU}, {"right"}},
      // Enter or Space on the icon; NIN_SELECT follows every left click and adds nothing.
      {{NIN_KEYSELECT}, {"double"}},
      {{WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}, {"left"}},
      {{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MOUSEMOVE}, {}},
  };
  for (const Case& c : cases) {
    events.clear();
    PostMouse(tray, c.mouse);
    EXPECT_EQ(events, c.events);
  }
  // Only the tray's own message counts.
  PostMessageW(tray.MessageWindow(), TSystray::TrayCallbackMessage + 1, 1, WM_LBUTTONDOWN);
  PumpMessages();
  EXPECT_EQ(events, std::vector<std::string>{});
}

// Every add asks for version 4, the one after "TaskbarCreated" too; a shell that refuses it
// sends the first layout, where the right button itself opens the menu.
TEST_F(SystrayTest, EveryAddAsksForVersion4AndARefusingShellKeepsTheFirstLayout) {
  TSystray tray(shell);
  vcl::Application().Minimize();
  // To this window only: a broadcast would reach the tray tests running beside this one.
  PostMessageW(tray.MessageWindow(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  PumpMessages();
  ASSERT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD}));
  ASSERT_EQ(shell.versions.size(), 2u);
  for (const ShellCall& version : shell.versions) {
    EXPECT_EQ(version.data.cbSize, NOTIFYICONDATAW_V2_SIZE);  // uVersion is beyond the first layout
    EXPECT_EQ(version.data.hWnd, tray.MessageWindow());
    EXPECT_EQ(version.data.uID, 1u);
    EXPECT_EQ(version.data.uVersion, static_cast<UINT>(NOTIFYICON_VERSION_4));
  }
  vcl::Application().Restore();

  shell.acceptVersion4 = false;
  std::vector<std::string> events;
  tray.OnRightClick = [&] { events.push_back("right"); };
  tray.OnDblClick = [&] { events.push_back("double"); };
  vcl::Application().Minimize();
  PostLegacyMouse(tray, {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDBLCLK});
  EXPECT_EQ(events, (std::vector<std::string>{"right", "double"}));
}

TEST_F(SystrayTest, DoubleClickRestoresByDefaultAfterTheLeftClickHandler) {
  TSystray tray(shell);
  std::vector<std::string> order;
  tray.OnLeftClick = [&] { order.push_back(tray.IconShown() ? "left in tray" : "left restored"); };
  vcl::Application().Minimize();
  PostMouse(tray, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
  EXPECT_EQ(order, std::vector<std::string>{"left in tray"});
  EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
  EXPECT_TRUE(ButtonShown());
  EXPECT_FALSE(IsIconic(main->Handle()));
}

// Chooses the first item of the popup menu once it is up; closes it if it never is.
struct MenuChooser {
  static inline int ticks = 0;
  static inline bool sawMenu = false;
  static inline RECT placed{};
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu && IsWindowVisible(menu) && !sawMenu) {
      sawMenu = true;
      GetWindowRect(menu, &placed);
      PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    } else if (++ticks > 40) {
      EndMenu();
    }
  }
};

TEST_F(SystrayTest, TheContextMenuNoticeOpensThePopupMenuAtTheShellsAnchor) {
  TSystray tray(shell);
  vcl::Application().Minimize();
  PostMouse(tray, {WM_CONTEXTMENU});  // no menu: nothing to do

  vcl::TPopupMenu menu;
  std::vector<std::string> clicked;
  menu.Add("&Open", [&] { clicked.push_back("open"); });
  menu.Add("&Unload", [&] { clicked.push_back("unload"); });
  tray.SetPopupMenu(&menu);
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &MenuChooser::Tick);
  PostMouse(tray, {WM_CONTEXTMENU}, {40, 30});
  KillTimer(nullptr, timer);
  EXPECT_TRUE(MenuChooser::sawMenu);
  EXPECT_EQ(MenuChooser::placed.left, 40);
  EXPECT_EQ(MenuChooser::placed.top, 30);
  EXPECT_EQ(clicked, std::vector<std::string>{"open"});
  EXPECT_EQ(menu.PopupComponent, &tray);
}

TEST_F(SystrayTest, AFreedPopupMenuIsForgotten) {
  TSystray tray(shell);
  {
    vcl::TPopupMenu menu;
    tray.SetPopupMenu(&menu);
    ASSERT_EQ(tray.PopupMenu(), &menu);
  }
  EXPECT_EQ(tray.PopupMenu(), nullptr);
  vcl::Application().Minimize();
  PostMouse(tray, {WM_CONTEXTMENU});  // would reach the freed menu otherwise

  // A menu that outlives the component holds no trace of it.
  vcl::TPopupMenu menu;
  {
    TSystray other(shell);
    other.SetPopupMenu(&menu);
  }
  tray.SetPopupMenu(&menu);
}

TEST_F(SystrayTest, ANewTaskbarGetsTheShownIconAgain) {
  TSystray tray(shell);
  const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  // Explorer announces itself to every top-level window, so the tray's window must be one. The
  // message is posted to it alone: a broadcast would reach the tray tests running beside this one.
  EXPECT_EQ(GetAncestor(tray.MessageWindow(), GA_PARENT), GetDesktopWindow());
  PostMessageW(tray.MessageWindow(), taskbarCreated, 0, 0);
  PumpMessages();
  EXPECT_TRUE(shell.calls.empty());  // no icon shown, none to add

  tray.SetHint("Glimpso");
  vcl::Application().Minimize();
  PostMessageW(tray.MessageWindow(), taskbarCreated, 0, 0);
  PumpMessages();
  ASSERT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD}));
  EXPECT_EQ(shell.calls[1].Tip(), L"Glimpso");
  EXPECT_EQ(shell.calls[1].data.hWnd, tray.MessageWindow());
  EXPECT_TRUE(tray.IconShown());
  vcl::Application().Restore();
  EXPECT_EQ(shell.calls.back().message, static_cast<DWORD>(NIM_DELETE));
}

class CountingSystray : public TSystray {
 public:
  using TSystray::TSystray;
  void Minimize() override {
    ++minimized;
    TSystray::Minimize();
  }
  int minimized = 0;
};

TEST_F(SystrayTest, ADestroyedComponentIsNoLongerHookedToTheApplication) {
  {
    CountingSystray tray(shell);
    vcl::Application().Minimize();
    EXPECT_EQ(tray.minimized, 1);  // a subclass's override is the one hooked
    vcl::Application().Restore();
  }
  EXPECT_FALSE(vcl::Application().OnMinimize);
  EXPECT_FALSE(vcl::Application().OnRestore);
  vcl::Application().Minimize();
  vcl::Application().Restore();
  EXPECT_EQ(shell.calls.size(), 2u);

  // A component destroyed after another took the hooks leaves them alone.
  auto first = std::make_unique<TSystray>(shell);
  TSystray second(shell);
  first.reset();
  vcl::Application().Minimize();
  EXPECT_TRUE(second.IconShown());
}

}  // namespace

TEST_F(SystrayTest, TheWordAfterACaptureIsAQuietInformationBalloonWhoseClickIsTold) {
  TSystray tray(shell);
  int clicks = 0;
  tray.OnBalloonClick = [&] { ++clicks; };
  vcl::Application().Minimize();
  EXPECT_TRUE(tray.ShowInformation("Glimpso", "Saved Desk-2027-jan-2-004.jpg: FL123"));
  const NOTIFYICONDATAW& balloon = shell.calls.back().data;
  EXPECT_EQ(balloon.uFlags, static_cast<UINT>(NIF_INFO));
  EXPECT_EQ(balloon.dwInfoFlags, static_cast<DWORD>(NIIF_INFO | NIIF_NOSOUND | NIIF_RESPECT_QUIET_TIME));
  EXPECT_EQ(std::wstring(balloon.szInfo), L"Saved Desk-2027-jan-2-004.jpg: FL123");
  // The shell tells of a click on the balloon through the icon's callback message.
  PostMouse(tray, {NIN_BALLOONUSERCLICK, NIN_BALLOONTIMEOUT});
  EXPECT_EQ(clicks, 1);
  vcl::Application().Restore();
}
