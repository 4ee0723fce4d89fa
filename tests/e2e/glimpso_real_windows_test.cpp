// Glimpso.exe end to end where Windows is stricter than Wine: a relative folder from another
// current folder, questions in front while in the tray, the viewer's keys through the message
// loop, a hung next viewer, a folder of long paths, Windows 11's PrintScreen setting.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Bitmap.h"
#include "e2e/support/ChainViewerPeer.h"
#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/TestFiles.h"
#include "imaging/Jpegvclglue.h"
#include "support/PatternBitmap.h"
#include "support/win/WineRecycleBin.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

using namespace e2e;

namespace {

class RealWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { PresetQuietSettings(folder.Path(), "Desk"); }
  void TearDown() override { GlimpsoRegistry::Clear(); }

  static void Put(const std::vector<std::string>& clipputArgs) {
    ASSERT_EQ(RunClipput(clipputArgs).exitCode, 0u);
  }
  static std::string SnapIn(const std::string& folder, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "-%03d.jpg", number);
    return folder + "\\Desk-" + UtcDate() + text;
  }
  static void ShowAllSnaps(GlimpsoProcess& glimpso) {
    SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  }

  TempFolder folder;
  TempFolder scratch;
};

// The current folder for the programs started while it lives.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) {
    GetCurrentDirectoryW(MAX_PATH, previous_);
    SetCurrentDirectoryW(vcl::ToWide(folder).c_str());
  }
  ~CurrentFolder() { SetCurrentDirectoryW(previous_); }

 private:
  wchar_t previous_[MAX_PATH] = {};
};

}  // namespace

// Started with Windows, the program's current folder is System32: "shots" must still be the
// folder beside the program, for the question, the capture, the list and the delete alike.
TEST_F(RealWindowsTest, ARelativeFolderIsBesideTheProgramWhateverTheCurrentFolder) {
  const std::string name = "snaps-" + std::to_string(GetCurrentProcessId());
  const std::string beside = BinFolder() + "\\" + name;
  RemoveFolderTree(beside);
  GlimpsoRegistry::Set("Folder", ".\\" + name);
  {
    const WineRecycleBin bin(WineRecycleBin::State::Present);
    CurrentFolder elsewhere(scratch.Path());
    GlimpsoProcess glimpso;
    Put({"--picture", "64x48", "--as", "ddb"});
    const HWND box = WaitForMessageBox("Create folder?", glimpso.Process().Id());
    ASSERT_TRUE(box);
    EXPECT_NE(MessageBoxText(box).find("\r\n" + beside + "\r\n"), std::string::npos) << MessageBoxText(box);
    PressDialogButton(box, IDYES);
    ASSERT_GT(WaitForStableFile(SnapIn(beside, 1)), 0u);
    EXPECT_TRUE(ListFiles(scratch.Path()).empty()) << "nothing in the current folder";

    ShowAllSnaps(glimpso);
    const HWND list = glimpso.Control("ListBox", "");
    ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 1; }, 10000));
    ClickListItem(list, 0);
    PostMessageW(list, WM_KEYDOWN, VK_DELETE, 1);
    const HWND question = WaitForMessageBox("Glimpso", glimpso.Process().Id());
    ASSERT_TRUE(question);
    EXPECT_EQ(MessageBoxText(question).rfind("Move this screenshot to the Recycle Bin?", 0), 0u)
        << MessageBoxText(question);
    EXPECT_NE(MessageBoxText(question).find("\r\n\r\n" + SnapIn(beside, 1)), std::string::npos);
    PressDialogButton(question, IDYES);
    EXPECT_TRUE(WaitUntil([&] { return ListFiles(beside).empty(); }, 10000));
    EXPECT_TRUE(
        WaitUntil([&] { return glimpso.StatusText() == "Moved 1 screenshot to the Recycle Bin"; }, 5000))
        << glimpso.StatusText();
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
  EXPECT_EQ(GlimpsoRegistry::Get("Folder"), ".\\" + name);  // kept as typed
  RemoveFolderTree(beside);
}

// While Glimpso sits in the tray its main window is hidden: a box it owned would have no
// taskbar button and could open behind the program in use. Wine shows every box in front and
// ignores MB_TOPMOST, so what is checked here is the box's owner; the flags are checked with
// the decision (message_box_placement_test).
TEST_F(RealWindowsTest, AQuestionFromTheTrayHasItsOwnTaskbarButton) {
  GlimpsoRegistry::Set("Folder", folder.File("missing"));
  GlimpsoProcess glimpso;
  struct Case {
    bool inTray;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    if (c.inTray) {
      PostMessageA(glimpso.MainWindow(), WM_CLOSE, 0, 0);
      ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(glimpso.MainWindow()); }, 5000));
    }
    Put({"--picture", "64x48", "--as", "ddb"});
    const HWND box = WaitForMessageBox("Create folder?", glimpso.Process().Id());
    ASSERT_TRUE(box);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(GetWindow(box, GW_OWNER), c.inTray ? nullptr : glimpso.MainWindow()) << c.inTray;
    if (c.inTray) {
      EXPECT_EQ(GetForegroundWindow(), box);
    }
    PressDialogButton(box, IDNO);
  }

  // An error of a capture in the tray comes the same way.
  EXPECT_EQ(glimpso.Unload(), 0u);  // writes its settings
  GlimpsoRegistry::Set("Folder", folder.Path());
  GlimpsoRegistry::Set("Prefix", "a:b");
  GlimpsoProcess refusing;
  PostMessageA(refusing.MainWindow(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(refusing.MainWindow()); }, 5000));
  Put({"--picture", "64x48", "--as", "ddb"});
  const HWND error = WaitForMessageBox("Glimpso", refusing.Process().Id());
  ASSERT_TRUE(error);
  EXPECT_EQ(GetWindow(error, GW_OWNER), nullptr);
  PressDialogButton(error, IDOK);
}

// The keys are posted to the viewer as the keyboard delivers them: through Glimpso's message
// loop, whose dialog handling takes arrow keys for moving between controls.
TEST_F(RealWindowsTest, TheViewerScrollsWithTheKeysThroughTheMessageLoop) {
  vcl::TBitmap large = testsupport::PatternBitmap(2400, 1800);
  ASSERT_TRUE(SaveToJpgFile(large, folder.File("large.jpg"), 80));
  GlimpsoProcess glimpso;
  ShowAllSnaps(glimpso);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 1; }, 10000));
  ClickListItem(list, 0);
  ClickListItem(list, 0, LBN_DBLCLK);
  const HWND viewer = WaitForWindow({"TImgViewer", "", glimpso.Process().Id()}, 20000);
  ASSERT_TRUE(viewer);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(viewer) != FALSE; }, 20000));
  const HWND img = GetWindow(viewer, GW_CHILD);
  ASSERT_TRUE(img);
  RECT view{};
  GetClientRect(viewer, &view);
  const auto origin = [&] {
    RECT r{};
    GetWindowRect(img, &r);
    POINT p{r.left, r.top};
    ScreenToClient(viewer, &p);
    return p;
  };
  // Where each key leaves the picture's top-left corner: a line is 40 pixels, a page the view.
  const LONG bottom = view.bottom - 1800;
  struct Case {
    WPARAM key;
    LONG x, y;
  } cases[] = {
      {VK_DOWN, 0, -40},
      {VK_RIGHT, -40, -40},
      {VK_NEXT, -40, std::max(-40 - view.bottom, bottom)},
      {VK_UP, -40, std::max(-40 - view.bottom, bottom) + 40},
      {VK_LEFT, 0, std::max(-40 - view.bottom, bottom) + 40},
      {VK_END, 0, bottom},
      {VK_PRIOR, 0, std::min(bottom + view.bottom, 0L)},
      {VK_HOME, 0, 0},
  };
  for (const Case& c : cases) {
    PostMessageW(viewer, WM_KEYDOWN, c.key, 1);
    PostMessageW(viewer, WM_KEYUP, c.key, 0xC0000001);
    EXPECT_TRUE(WaitUntil([&] { return origin().x == c.x && origin().y == c.y; }, 3000))
        << "key " << c.key << ": " << origin().x << "," << origin().y;
  }
  EXPECT_TRUE(IsWindowVisible(viewer)) << "no key closed it";
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// A next viewer that takes 8 s over each notice: the capture is still made at once, and
// Glimpso keeps answering.
TEST_F(RealWindowsTest, AHungNextViewerFreezesNeitherGlimpsoNorItsCaptures) {
  ChainViewerPeer viewer(scratch.File("viewer.log"), {"--stall", "8000"});
  GlimpsoProcess glimpso;
  const auto start = std::chrono::steady_clock::now();
  // Each within a few seconds, while the viewer holds each notice for 8.
  Put({"--picture", "64x48", "--as", "ddb"});
  ASSERT_GT(WaitForStableFile(SnapIn(folder.Path(), 1), 4000), 0u);
  Put({"--picture", "32x24", "--as", "ddb"});
  ASSERT_GT(WaitForStableFile(SnapIn(folder.Path(), 2), 4000), 0u);
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(glimpso.MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 2000, &answer))
      << "Glimpso answers while the viewer hangs";
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("[ timing   ] two captures with a hung next viewer: %lld ms\n",
              static_cast<long long>(elapsed));
  EXPECT_LT(elapsed, 8000);
  EXPECT_EQ(viewer.Stop(60000), 0u);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// On Windows 11 22H2 and later PrintScreen opens the system's capture by default, with no value
// written; Wine reports an older build, so the default is decided in the table test and the
// value the user set is checked here.
TEST_F(RealWindowsTest, LastSnapTellsHowToGiveThePrintScreenKeyBack) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Keyboard", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  vcl::UniqueKey owner(key);
  for (const DWORD value : {1u, 0u}) {
    RegSetValueExW(key, L"PrintScreenKeyForSnippingEnabled", 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&value), sizeof value);
    GlimpsoProcess glimpso;
    const HWND label = glimpso.Control("STATIC", "PrintScreen opens the Windows capture tool");
    EXPECT_EQ(label && IsWindowVisible(label), value == 1) << value;
    if (label && value == 1) {
      EXPECT_NE(WindowText(label).find("Settings, Accessibility, Keyboard"), std::string::npos);
    }
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
  RegDeleteValueW(key, L"PrintScreenKeyForSnippingEnabled");
}

// Past 259 characters a path works only where Windows has long paths enabled (Wine has no such
// setting). Where they are not, the capture and the list both say why, instead of an error
// from deep inside or an empty list.
TEST_F(RealWindowsTest, AFolderOfTooLongPathsIsNamedSoByTheCaptureAndTheList) {
  const std::string deep = folder.Path() + "\\" + std::string(120, 'a') + "\\" + std::string(120, 'b');
  GlimpsoRegistry::Set("Folder", deep);
  const auto longPaths = reinterpret_cast<BOOLEAN(WINAPI*)()>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlAreLongPathsEnabled")));
  if (longPaths && longPaths()) GTEST_SKIP() << "long paths are enabled here";
  const std::string reason = "Screenshot folder: The paths in this folder are too long for Windows";
  GlimpsoProcess glimpso;
  Put({"--picture", "64x48", "--as", "ddb"});
  const HWND error = WaitForMessageBox("Glimpso", glimpso.Process().Id());
  ASSERT_TRUE(error);
  EXPECT_EQ(MessageBoxText(error).rfind(reason, 0), 0u) << MessageBoxText(error);
  EXPECT_NE(MessageBoxText(error).find(deep), std::string::npos);
  PressDialogButton(error, IDOK);
  EXPECT_EQ(FindTopLevelWindow({"#32770", "Create folder?", glimpso.Process().Id()}), nullptr);

  ShowAllSnaps(glimpso);
  EXPECT_TRUE(WaitUntil([&] { return glimpso.StatusText().rfind(reason, 0) == 0; }, 5000))
      << glimpso.StatusText();
  EXPECT_EQ(glimpso.Unload(), 0u);
}
