// Glimpso.exe end to end: a picture in the folder whose decode takes long holds up neither the
// clipboard's notices nor the captures, while the "All snaps" preview or the viewer decodes it.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/Bitmap.h"
#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/TestFiles.h"
#include "imaging/Jpegvclglue.h"
#include "pictures/HostileJpeg.h"
#include "vcl/WideText.h"

using namespace e2e;

namespace {

class BusyDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PresetQuietSettings(folder.Path(), "Desk");
    vcl::TBitmap black(64, 48);
    ASSERT_TRUE(SaveToJpgFile(black, folder.File("a.jpg"), 90));
    // 375,208 bytes; its decode takes tens of seconds, at any scale.
    std::ofstream(folder.File("scans.jpg"), std::ios::binary)
        << testsupport::JpegWithRepeatedScans(8192, 8192, 2000);
  }
  void TearDown() override { GlimpsoRegistry::Clear(); }

  std::string SnapName(int number) const {
    char text[32];
    std::snprintf(text, sizeof text, "-%03d.jpg", number);
    return folder.File("Desk-" + UtcDate() + text);
  }
  static int Find(HWND list, const std::string& name) {
    const int count = static_cast<int>(SendTo(list, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
      wchar_t text[256] = {};
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      if (vcl::FromWide(text) == name) return i;
    }
    return -1;
  }
  // A PrintScreen: milliseconds from the bitmap put on the clipboard to "Last saved:" naming its file.
  long long CaptureMs(GlimpsoProcess& glimpso, int number) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunClipput({"--picture", "1920x1080", "--as", "ddb"}).exitCode, 0u);
    EXPECT_TRUE(
        WaitUntil([&] { return glimpso.LastSavedText() == "Last saved: " + SnapName(number); }, 120000))
        << glimpso.LastSavedText();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
  }

  TempFolder folder;
};

}  // namespace

TEST_F(BusyDecodeTest, APrintScreenIsSavedAsSoonWhileTheFolderHoldsAPictureThatDecodesForLong) {
  GlimpsoProcess glimpso;
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 2; }, 10000));
  const int plain = Find(list, "a.jpg"), slow = Find(list, "scans.jpg");
  ASSERT_GE(plain, 0);
  ASSERT_GE(slow, 0);

  ClickListItem(list, plain);
  Sleep(500);  // its preview shown
  const long long alone = CaptureMs(glimpso, 1);

  ClickListItem(list, slow);
  Sleep(500);  // its preview decoding since 100 ms after the click
  const long long whilePreviewing = CaptureMs(glimpso, 2);

  ClickListItem(list, slow, LBN_DBLCLK);  // the viewer decodes it too, at full size
  Sleep(500);
  const long long whileViewing = CaptureMs(glimpso, 3);

  std::printf(
      "[ measured ] capture alone %lld ms, with the preview decoding %lld ms, with the viewer "
      "decoding too %lld ms\n",
      alone, whilePreviewing, whileViewing);
  // The decode of that file alone takes tens of seconds: a capture that waited for it would
  // take as long. The margin is for a machine busy with other work.
  const long long bound = 2 * alone + 5000;
  EXPECT_LT(whilePreviewing, bound);
  EXPECT_LT(whileViewing, bound);

  // Glimpso may refuse such a file once it has read a number of its scans: the message is then up.
  while (const HWND box = FindTopLevelWindow({"#32770", "Glimpso", glimpso.Process().Id()}))
    PressDialogButton(box, IDOK);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// Decoded in the background, a file that is no JPEG still gives the reader's error in the
// standard error box, from the preview and from the viewer, and the viewer stays hidden.
TEST_F(BusyDecodeTest, AFileThatIsNoJpegStillShowsTheReadersError) {
  std::ofstream(folder.File("text.jpg"), std::ios::binary) << "not a picture";
  GlimpsoProcess glimpso;
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 3; }, 10000));
  const int text = Find(list, "text.jpg");
  ASSERT_GE(text, 0);
  for (const WORD notice : {LBN_SELCHANGE, LBN_DBLCLK}) {
    ClickListItem(list, text, notice);
    const HWND box = WaitForMessageBox("Glimpso", glimpso.Process().Id());
    ASSERT_TRUE(box) << notice;
    EXPECT_EQ(MessageBoxText(box).rfind("LoadFromJpgFile: Error: Not a JPEG file", 0), 0u)
        << MessageBoxText(box);
    PressDialogButton(box, IDOK);
  }
  const HWND viewer = FindTopLevelWindow({"TImgViewer", "", glimpso.Process().Id()});
  EXPECT_FALSE(viewer && IsWindowVisible(viewer));
  EXPECT_EQ(glimpso.Unload(), 0u);
}
