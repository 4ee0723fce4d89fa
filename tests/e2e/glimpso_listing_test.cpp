// Glimpso.exe end to end: the "All snaps" page reads its folder off the window thread, and a
// newer listing supersedes one under way, whose names are never shown.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/support/ClipboardAccess.h"
#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/SnapFolders.h"
#include "e2e/support/TestFiles.h"
#include "vcl/WideText.h"

using namespace e2e;

namespace {

class ListingTest : public ::testing::Test {
 protected:
  void TearDown() override { GlimpsoRegistry::Clear(); }
};

std::string FirstItem(HWND list) {
  wchar_t text[256] = {};
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));  // marshalled for a list box
  return vcl::FromWide(text);
}

}  // namespace

// The folder changed on "Settings" while 50,000 names are read: the list shows the new folder's
// 20,000 and nothing else in between (empty meanwhile, with "Listing..." in the status bar), and
// a click names a file of the new folder.
TEST_F(ListingTest, AFolderChangedWhileItIsReadShowsTheNewFolderOnly) {
  const std::string before = FiftyThousandSnapsFolder(), after = TwentyThousandSnapsFolder();
  if (before.empty() || after.empty()) GTEST_SKIP() << "the build made no folders of many snapshots";
  PresetQuietSettings(before, "Desk");
  GlimpsoProcess glimpso;
  const HWND tabs = glimpso.Control("SysTabControl32", "");
  const HWND list = glimpso.Control("ListBox", "");
  const HWND folderEdit = glimpso.Control("Edit", before);
  ASSERT_TRUE(tabs && list && folderEdit);

  SendTo(tabs, TCM_SETCURFOCUS, 2);
  EXPECT_EQ(glimpso.StatusText(), "Listing...");
  SendTo(tabs, TCM_SETCURFOCUS, 1);
  SendTo(folderEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(vcl::ToWide(after).c_str()));
  SendTo(tabs, TCM_SETCURFOCUS, 2);

  // Every count the list goes through, until well after both listings would have ended.
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    const LRESULT count = SendTo(list, LB_GETCOUNT);
    ASSERT_TRUE(count == 0 || count == 20000) << "the list showed " << count << " names";
  }
  EXPECT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 20000; }, 60000))
      << SendTo(list, LB_GETCOUNT);
  EXPECT_EQ(FirstItem(list).rfind("New-", 0), 0u) << FirstItem(list);
  EXPECT_NE(glimpso.StatusText(), "Listing...");

  ClickListItem(list, 0);
  EXPECT_TRUE(
      WaitUntil([&] { return ReadClipboardText() == "\"" + after + "\\" + FirstItem(list) + "\""; }, 10000))
      << ReadClipboardText().value_or("(no text)");
  EXPECT_EQ(glimpso.Unload(), 0u);
}
