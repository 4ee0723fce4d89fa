// Glimpso.exe end to end: its windows keep answering while it works on large inputs, and the
// pictures put on the clipboard meanwhile are all saved. Each case prints the probe's longest
// silence per window.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/Bitmap.h"
#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/ResponsivenessProbe.h"
#include "e2e/support/SaveDialogWindows.h"
#include "e2e/support/SnapFolderTest.h"
#include "e2e/support/SnapFolders.h"
#include "e2e/support/TestFiles.h"
#include "imaging/ExifBlock.h"
#include "imaging/Jpegvclglue.h"
#include "maps/SnapMapFile.h"
#include "pictures/HandMadeExif.h"
#include "support/win/WineRecycleBin.h"
#include "util/Folders.h"

using namespace e2e;

namespace {

class ResponsivenessTest : public SnapFolderTest {
 protected:
  static std::vector<ResponsivenessProbe::Window> WindowsOf(GlimpsoProcess& glimpso) {
    const HWND clipboard = FindTopLevelWindow({"TScreenGlimpso", "", glimpso.Process().Id()});
    EXPECT_TRUE(clipboard);
    return {{"main window", glimpso.MainWindow()}, {"clipboard window", clipboard}};
  }
  static void Put(const std::string& size) {
    ASSERT_EQ(RunClipput({"--picture", size, "--as", "ddb"}).exitCode, 0u);
  }
  // The probe's verdict on one case, printed for the record.
  static void ExpectAnswering(ResponsivenessProbe& probe, const char* what) {
    const std::string report = probe.Report();
    std::printf("[ probe    ] %s: longest silence %s\n", what, report.c_str());
    for (const long long worst : probe.Stop())
      EXPECT_LE(worst, ResponsivenessProbe::kMostSilenceMs) << report;
  }
  static void ShowAllSnaps(GlimpsoProcess& glimpso) {
    SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  }

  // "Save map..." clicked with the probe listening, and two pictures put on the clipboard while
  // the dialog lists the folder (under Wine on the thread that shows it, seconds for a large
  // folder): the window thread goes on meanwhile and both are saved, as snaps firstSnap and the
  // next. Then OK (or Cancel), probed again until the dialog has gone, which under Wine on a
  // display without a window manager holds the dialog's thread 2 s (the X11 driver waits for a
  // withdrawal that only a window manager confirms; Windows hides at once).
  void SaveMapDialogWhileCapturing(GlimpsoProcess& glimpso, int firstSnap, int button,
                                   const char* listing) const {
    const HWND saveMap = glimpso.Control("Button", "Save &map...");
    ASSERT_TRUE(saveMap);
    HWND dialog = nullptr;
    {
      ResponsivenessProbe probe(WindowsOf(glimpso));
      const auto clicked = std::chrono::steady_clock::now();
      PostMessageW(saveMap, BM_CLICK, 0, 0);
      for (const int ms : {300, 900}) {
        std::this_thread::sleep_until(clicked + std::chrono::milliseconds(ms));
        Put("320x240");
      }
      EXPECT_TRUE(
          WaitUntil([&] { return (dialog = FindDialog(glimpso.Process().Id(), false)) != nullptr; }, 150000))
          << glimpso.StatusText();
      const double shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
      std::printf("[ measured ] the save dialog on %s shown %.2f s after the click\n", listing, shown);
      ExpectAnswering(probe, (std::string("the save dialog opening on ") + listing).c_str());
      for (int n = firstSnap; n < firstSnap + 2; ++n)
        EXPECT_TRUE(WaitUntil([&] { return FileExists(SnapName(n)); }, 30000))
            << SnapName(n) << ", status: " << glimpso.StatusText();
    }
    ASSERT_TRUE(dialog);
    ResponsivenessProbe probe(WindowsOf(glimpso));
    const auto pressed = std::chrono::steady_clock::now();
    PressDialogButton(dialog, button, 30000);
    std::printf("[ measured ] the save dialog gone %.2f s after %s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count(),
                button == IDOK ? "OK" : "Cancel");
    ExpectAnswering(probe, (std::string("the save dialog closing on ") + listing).c_str());
  }

  // Writes count copies of a tiny JPEG into the folder, named Old-1.jpg and on.
  void FillFolder(int count) const {
    vcl::TBitmap tiny(16, 16);
    ASSERT_TRUE(SaveToJpgFile(tiny, folder.File("Old-0.jpg"), 90));
    std::ifstream in(folder.File("Old-0.jpg"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int i = 1; i < count; ++i)
      std::ofstream(folder.File("Old-" + std::to_string(i) + ".jpg"), std::ios::binary) << bytes;
  }
};

// The probe itself: a window whose thread sleeps 400 ms is heard going silent that long.
TEST_F(ResponsivenessTest, TheProbeHearsAWindowThatSleeps) {
  HWND window = nullptr;
  std::thread owner([&] {
    window =
        CreateWindowExW(0, L"STATIC", L"sleeper", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_APP) Sleep(400);
      DispatchMessageW(&msg);
    }
    DestroyWindow(window);
  });
  ASSERT_TRUE(WaitUntil([&] { return window != nullptr; }, 5000));
  ResponsivenessProbe probe({{"sleeper", window}});
  Sleep(200);
  PostMessageW(window, WM_APP, 0, 0);
  Sleep(800);
  const long long worst = probe.Stop()[0];
  PostThreadMessageW(GetWindowThreadProcessId(window, nullptr), WM_QUIT, 0, 0);
  owner.join();
  EXPECT_GE(worst, 350);
  EXPECT_LT(worst, 1000);
}

TEST_F(ResponsivenessTest, AllSnapsListsTenThousandFiles) {
  FillFolder(10000);
  GlimpsoProcess glimpso;
  const HWND list = glimpso.Control("ListBox", "");
  ResponsivenessProbe probe(WindowsOf(glimpso));
  ShowAllSnaps(glimpso);
  Put("640x480");
  Put("320x240");
  EXPECT_GT(WaitForStableFile(SnapName(2), 60000), 0u);
  EXPECT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) >= 10000; }, 60000))
      << SendTo(list, LB_GETCOUNT);
  ExpectAnswering(probe, "\"All snaps\" with 10,000 files");
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(ResponsivenessTest, TheViewerOpensAWidePicture) {
  vcl::TBitmap wide(11520, 2160);
  ASSERT_TRUE(SaveToJpgFile(wide, folder.File("wide.jpg"), 90));
  GlimpsoProcess glimpso;
  ShowAllSnaps(glimpso);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 1; }, 10000));
  ClickListItem(list, 0);
  Sleep(2000);  // the preview shown
  ResponsivenessProbe probe(WindowsOf(glimpso));
  PostMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list));
  Put("640x480");
  EXPECT_TRUE(WaitUntil(
      [&] {
        const HWND viewer = FindTopLevelWindow({"TImgViewer", "", glimpso.Process().Id()});
        return viewer && IsWindowVisible(viewer);
      },
      30000));
  EXPECT_GT(WaitForStableFile(SnapName(1), 30000), 0u);
  Sleep(1000);  // the picture drawn
  ExpectAnswering(probe, "the viewer opening 11520 x 2160");
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(ResponsivenessTest, ACaptureOfA4kPicture) {
  GlimpsoProcess glimpso;
  ResponsivenessProbe probe(WindowsOf(glimpso));
  Put("3840x2160");
  Put("3840x2160");
  EXPECT_GT(WaitForStableFile(SnapName(2), 60000), 0u);
  ExpectAnswering(probe, "a capture of 3840 x 2160");
  EXPECT_EQ(ListFiles(folder.Path(), "*.jpg").size(), 2u);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// "Save map..." of 1,000 files of 66 KB, each with a position and a description of 64,846 '&'
// (Glimpso itself writes at most 4,000 bytes), with three pictures put on the clipboard 0.5, 1.1
// and 1.7 s after Save: the reading and writing go on beside the window thread, each description
// is cut to 4,000 bytes and escaped once, and every picture is saved.
TEST_F(ResponsivenessTest, SaveMapOfAThousandOverlongDescriptions) {
  constexpr int kFiles = 1000;
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Crafted-%04d.jpg", i);
    std::ofstream(folder.File(name), std::ios::binary) << testsupport::JpegWithHandMadeExif(
        testsupport::kLongestHandMadeDescription, '&', 52.0 + i * 0.001, 4.5 + i * 0.001);
  }
  GlimpsoProcess glimpso;
  ShowAllSnaps(glimpso);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == kFiles; }, 60000))
      << SendTo(list, LB_GETCOUNT);
  const HWND button = glimpso.Control("Button", "Save &map...");
  SaveMapDialogWhileCapturing(glimpso, 1, IDOK, "1,000 files");
  ResponsivenessProbe probe(WindowsOf(glimpso));
  const auto saved = std::chrono::steady_clock::now();
  // The map's end, seen as the button enabled again after the command disabled it: its time
  // and the status text then, before a capture's own text replaces it.
  double mappedSeconds = -1;
  std::string status;
  std::thread mapWatch([&] {
    bool disabled = false;
    while (std::chrono::steady_clock::now() - saved < std::chrono::minutes(2)) {
      const bool enabled = IsWindowEnabled(button) != FALSE;
      if (disabled && enabled) {
        mappedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - saved).count();
        status = glimpso.StatusText();
        return;
      }
      disabled = disabled || !enabled;
      Sleep(5);
    }
  });
  for (const int ms : {500, 1100, 1700}) {
    std::this_thread::sleep_until(saved + std::chrono::milliseconds(ms));
    Put("640x480");
  }
  int pictures = 0;
  for (int n = 3; n <= 5; ++n) pictures += WaitForStableFile(SnapName(n), 30000) > 0;
  mapWatch.join();
  ExpectAnswering(probe, "after Save of the map of 1,000 overlong descriptions");

  std::ifstream in(folder.File("Desk-map.kml"), std::ios::binary);
  const std::string kml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(glimpso.Process().Handle(), &memory, sizeof memory);
  std::printf(
      "[ measured ] %d of 3 pictures saved; the map written %.2f s after Save, %.1f MB; Glimpso's peak "
      "working set %.0f MB; status \"%s\"\n",
      pictures, mappedSeconds, kml.size() / 1e6, memory.PeakWorkingSetSize / 1048576.0, status.c_str());
  EXPECT_EQ(pictures, 3);
  // A capture saved in the few milliseconds before the text was read may have replaced it.
  if (status.rfind("Screenshot saved: ", 0) != 0)
    EXPECT_EQ(status.rfind("Map of 1000 snaps saved to ", 0), 0u) << status;
  EXPECT_LE(kml.size(), kMostMapBytes);
  std::size_t placemarks = 0;
  for (std::size_t at = kml.find("<name>Crafted-"); at != std::string::npos;
       at = kml.find("<name>Crafted-", at + 1))
    ++placemarks;
  EXPECT_EQ(placemarks, static_cast<std::size_t>(kFiles)) << status;
  std::string cut;
  for (std::size_t i = 0; i < kLongestDescription; ++i) cut += "&amp;";
  const std::size_t first = kml.find("<p>" + cut + "</p>");
  EXPECT_NE(first, std::string::npos) << "each description cut to 4,000 bytes, escaped once";
  EXPECT_EQ(kml.find("&amp;amp;"), std::string::npos) << "escaped twice";
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// The save dialog opens on a folder of 4,000 snaps and is cancelled: the listing, which holds
// the dialog's thread some 10 s under Wine (over a minute for 10,000: too near the test's time
// limit on a slower machine), holds neither window, and the pictures put on the clipboard
// meanwhile are saved.
TEST_F(ResponsivenessTest, TheSaveDialogOpensOnFourThousandFiles) {
  FillFolder(4000);
  GlimpsoProcess glimpso;
  ShowAllSnaps(glimpso);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) >= 4000; }, 60000))
      << SendTo(list, LB_GETCOUNT);
  SaveMapDialogWhileCapturing(glimpso, 1, IDCANCEL, "4,000 files");
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// Delete of 500 files for good (no Recycle Bin: the slower way, one file at a time), on its
// worker: on the window thread it held both windows silent for 2.1 s.
TEST_F(ResponsivenessTest, DeleteOfFiveHundredFiles) {
  const WineRecycleBin bin(WineRecycleBin::State::Absent);
  if (!bin.Decided()) GTEST_SKIP() << "a volume without a Recycle Bin is made only under Wine";
  FillFolder(500);
  GlimpsoProcess glimpso;
  ShowAllSnaps(glimpso);
  const HWND list = glimpso.Control("ListBox", "");
  ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == 500; }, 30000));
  SendTo(list, LB_SETSEL, TRUE, -1);
  PostMessageW(list, WM_KEYDOWN, VK_DELETE, 1);
  const HWND question = WaitForMessageBox("Glimpso", glimpso.Process().Id());
  // The probe hears the work after the answer. The message box's close holds its thread 2 s
  // under Wine on a display without a window manager, as the save dialog's does (see the map's
  // case above); Windows hides it at once.
  PressDialogButton(question, IDYES);
  ResponsivenessProbe probe(WindowsOf(glimpso));
  Put("640x480");
  EXPECT_TRUE(WaitUntil([&] { return ListFiles(folder.Path(), "Old-*.jpg").empty(); }, 60000));
  EXPECT_GT(WaitForStableFile(SnapName(1), 30000), 0u);
  ExpectAnswering(probe, "Delete of 500 files");
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// The listing grows with the folder, the window thread's part of it only by the list's fill.
TEST_F(ResponsivenessTest, AllSnapsListsFiftyThousandFiles) {
  const std::string many = FiftyThousandSnapsFolder();
  if (many.empty()) GTEST_SKIP() << "the build made no folder of 50,000 snapshots";
  DeleteFilesBeginningWith(many, "Desk-");
  PresetQuietSettings(many, "Desk");
  {
    GlimpsoProcess glimpso;
    const HWND list = glimpso.Control("ListBox", "");
    ResponsivenessProbe probe(WindowsOf(glimpso));
    ShowAllSnaps(glimpso);
    Put("640x480");
    EXPECT_TRUE(WaitUntil([&] { return ListFiles(many, "Desk-*.jpg").size() == 1; }, 60000));
    EXPECT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) >= 50000; }, 60000))
        << SendTo(list, LB_GETCOUNT);
    ExpectAnswering(probe, "\"All snaps\" with 50,000 files");
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
  DeleteFilesBeginningWith(many, "Desk-");
}

// Delete's plan, from the key to its question: which volume each file is on and whether that
// volume has a Recycle Bin. A capture meanwhile is saved; a second Delete meanwhile is ignored.
TEST_F(ResponsivenessTest, DeletePlansForTwoThousandFiles) {
  const WineRecycleBin bin(WineRecycleBin::State::Present);
  for (const int count : {500, 2000}) {
    FillFolder(count);
    GlimpsoProcess glimpso;
    ShowAllSnaps(glimpso);
    const HWND list = glimpso.Control("ListBox", "");
    ASSERT_TRUE(WaitUntil([&] { return SendTo(list, LB_GETCOUNT) == count; }, 30000));
    SendTo(list, LB_SETSEL, TRUE, -1);
    ResponsivenessProbe probe(WindowsOf(glimpso));
    PostMessageW(list, WM_KEYDOWN, VK_DELETE, 1);
    PostMessageW(list, WM_KEYDOWN, VK_DELETE, 1);
    Put("640x480");
    const HWND question = WaitForMessageBox("Glimpso", glimpso.Process().Id(), 30000);
    ExpectAnswering(probe, ("Delete's plan for " + std::to_string(count) + " files").c_str());
    EXPECT_GT(WaitForStableFile(SnapName(1), 30000), 0u);
    PressDialogButton(question, IDNO);
    EXPECT_TRUE(WaitUntil(
        [&] { return glimpso.StatusText() == "Kept " + std::to_string(count) + " screenshots"; }, 10000))
        << glimpso.StatusText();
    Sleep(1000);
    EXPECT_FALSE(FindTopLevelWindow({"#32770", "Glimpso", glimpso.Process().Id()})) << "a second question";
    EXPECT_EQ(glimpso.Unload(), 0u);
    for (const std::string& file : ListFiles(folder.Path(), "*.jpg")) DeleteFileA(folder.File(file).c_str());
  }
}

}  // namespace
