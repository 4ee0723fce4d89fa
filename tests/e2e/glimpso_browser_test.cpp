// Glimpso.exe end to end: the "All snaps" page, driven as a user drives it, through real
// messages from another process.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Bitmap.h"
#include "e2e/support/ClipboardAccess.h"
#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/PictureFiles.h"
#include "e2e/support/TestFiles.h"
#include "imaging/Jpegvclglue.h"
#include "support/win/WineRecycleBin.h"
#include "vcl/WideText.h"

using namespace e2e;

namespace {

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PresetQuietSettings(folder.Path(), "Snap");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
      vcl::TBitmap black(64, 48);
      ASSERT_TRUE(SaveToJpgFile(black, folder.File(name), 90));
    }
    CreateDirectoryA(folder.File("folder.jpg").c_str(), nullptr);  // a folder is no snapshot
  }
  void TearDown() override { GlimpsoRegistry::Clear(); }

  static std::vector<std::string> Items(HWND list) {
    std::vector<std::string> items;
    const int count = static_cast<int>(SendTo(list, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
      wchar_t text[256] = {};
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));  // marshalled for a list box
      items.push_back(vcl::FromWide(text));
    }
    return items;
  }

  TempFolder folder;
};

}  // namespace

TEST_F(BrowserTest, ListsTheSnapshotsAndAClickCopiesTheQuotedPath) {
  GlimpsoProcess glimpso;
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(list);
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 3; }, 10000));
  std::vector<std::string> items = Items(list);
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));

  const std::vector<std::string> names = Items(list);
  const int item = static_cast<int>(std::find(names.begin(), names.end(), "b.jpg") - names.begin());
  ClickListItem(list, item);
  EXPECT_TRUE(WaitUntil([&] { return ReadClipboardText() == "\"" + folder.File("b.jpg") + "\""; }, 10000))
      << ReadClipboardText().value_or("(no text)");
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// A capture reaches both pages: the list, once read, is read again when next shown, and a click
// on the "Last snap" picture puts the saved file's path on the clipboard.
TEST_F(BrowserTest, ACaptureJoinsTheListAndALastSnapClickNamesIt) {
  GlimpsoProcess glimpso;
  const HWND tabs = glimpso.Control("SysTabControl32", "");
  SendTo(tabs, TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 3; }, 10000));

  TempFolder scratch;
  WriteBmpFile(scratch.File("picture.bmp"), vcl::TBitmap(64, 48));
  EXPECT_EQ(RunClipput({"--bmp", scratch.File("picture.bmp")}).exitCode, 0u);
  const std::string file = folder.File("Snap-" + UtcDate() + "-001.jpg");
  ASSERT_TRUE(WaitUntil([&] { return glimpso.LastSavedText() == "Last saved: " + file; }, 20000))
      << glimpso.LastSavedText();

  SendTo(tabs, TCM_SETCURFOCUS, 0);
  SendTo(tabs, TCM_SETCURFOCUS, 2);
  EXPECT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 4; }, 10000));

  SendTo(tabs, TCM_SETCURFOCUS, 0);
  const HWND picture =
      FindWindowExW(GetParent(glimpso.Control("STATIC", "Last saved:")), nullptr, L"TImage", nullptr);
  ASSERT_TRUE(picture);
  PostMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  EXPECT_TRUE(WaitUntil([&] { return ReadClipboardText() == "\"" + file + "\""; }, 10000))
      << ReadClipboardText().value_or("(no text)");
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(BrowserTest, DeleteMovesTheSelectedSnapshotsAwayAfterOneQuestion) {
  const WineRecycleBin bin(WineRecycleBin::State::Present);
  GlimpsoProcess glimpso;
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 3; }, 10000));
  SendTo(list, LB_SETSEL, TRUE, 0);
  SendTo(list, LB_SETSEL, TRUE, 2);
  PostMessageW(list, WM_KEYDOWN, VK_DELETE, 1);

  const std::vector<std::string> names = Items(list);
  const HWND question = WaitForMessageBox("Glimpso", glimpso.Process().Id());
  // Full paths, one question for both.
  EXPECT_EQ(MessageBoxText(question), "Move these 2 screenshots to the Recycle Bin?\r\n\r\n" +
                                          folder.File(names[0]) + "\r\n" + folder.File(names[2]));
  PressDialogButton(question, IDYES);
  EXPECT_TRUE(WaitUntil([&] { return ListFiles(folder.Path(), "*.jpg").size() == 1; }, 10000));
  EXPECT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 1; }, 10000));
  EXPECT_TRUE(
      WaitUntil([&] { return glimpso.StatusText() == "Moved 2 screenshots to the Recycle Bin"; }, 5000))
      << glimpso.StatusText();
  if (bin.Decided()) EXPECT_TRUE(bin.Holds(names[0]) && bin.Holds(names[2]));

  // No: nothing moves.
  SendTo(list, LB_SETSEL, TRUE, 0);
  PostMessageW(list, WM_KEYDOWN, VK_DELETE, 1);
  PressDialogButton(WaitForMessageBox("Glimpso", glimpso.Process().Id()), IDNO);
  EXPECT_TRUE(WaitUntil([&] { return glimpso.StatusText() == "Kept 1 screenshot"; }, 5000))
      << glimpso.StatusText();
  EXPECT_EQ(ListFiles(folder.Path(), "*.jpg").size(), 1u);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// A volume without a Recycle Bin (a network share, a removable drive; under Wine, a desktop
// without a trash folder): the question says that the files go for good, and the status too.
TEST_F(BrowserTest, WithoutARecycleBinDeleteAsksBeforeDeletingForGood) {
  const WineRecycleBin bin(WineRecycleBin::State::Absent);
  if (!bin.Decided()) GTEST_SKIP() << "a volume without a Recycle Bin is made only under Wine";
  GlimpsoProcess glimpso;
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 3; }, 10000));
  ClickListItem(list, 1);
  const std::string name = Items(list)[1];
  PostMessageW(list, WM_KEYDOWN, VK_DELETE, 1);

  const HWND question = WaitForMessageBox("Glimpso", glimpso.Process().Id());
  EXPECT_EQ(MessageBoxText(question),
            "This screenshot cannot go to the Recycle Bin (a network share or a removable drive has none, "
            "or its bin is switched off). Delete it for good, with no way back?\r\n\r\n" +
                folder.File(name));
  PressDialogButton(question, IDYES);
  EXPECT_TRUE(WaitUntil([&] { return glimpso.StatusText() == "Deleted 1 screenshot for good"; }, 10000))
      << glimpso.StatusText();
  EXPECT_EQ(ListFiles(folder.Path(), "*.jpg").size(), 2u);
  EXPECT_FALSE(bin.Holds(name));
  EXPECT_EQ(glimpso.Unload(), 0u);
}
