// Glimpso.exe end to end: bitmaps put on the clipboard by another program become JPEG files.

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>

#include "base/Bitmap.h"
#include "imaging/Jpegvclglue.h"
#include "support/ChainViewerPeer.h"
#include "support/DesktopWindows.h"
#include "support/FakeSimProcess.h"
#include "support/GlimpsoProcess.h"
#include "support/PictureFiles.h"
#include "support/SnapFolderTest.h"
#include "support/TestFiles.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

using namespace e2e;

namespace {

class CaptureTest : public SnapFolderTest {
 protected:
  static void Put(const std::vector<std::string>& clipputArgs) {
    ASSERT_EQ(RunClipput(clipputArgs).exitCode, 0u);
  }
  // Puts a picture on the clipboard while the folder is missing: the question that Glimpso asks.
  static HWND CaptureIntoMissingFolder(GlimpsoProcess& glimpso) {
    Put({"--picture", "64x48", "--as", "ddb"});
    return WaitForMessageBox("Create folder?", glimpso.Process().Id());
  }
  static void PutBlack(int width, int height, const std::string& bmp) {
    WriteBmpFile(bmp, vcl::TBitmap(width, height));
    Put({"--bmp", bmp});
  }
  // The local clock as the EXIF block writes it: "2026:12:16 23:40:05".
  static std::string ExifNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    return text;
  }
  // The first such time in the file's EXIF block.
  static std::string ExifTimeOf(const std::string& file) {
    std::string head(8192, '\0');
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
      head.resize(std::fread(head.data(), 1, head.size(), f));
      std::fclose(f);
    }
    const std::string now = ExifNow();
    for (std::size_t at = 0; at + now.size() <= head.size(); ++at) {
      const std::string text = head.substr(at, now.size());
      bool matches = true;
      for (std::size_t i = 0; i < now.size(); ++i)
        matches = matches && (std::isdigit(static_cast<unsigned char>(now[i]))
                                  ? std::isdigit(static_cast<unsigned char>(text[i])) != 0
                                  : text[i] == now[i]);
      if (matches) return text;
    }
    return "none in " + file;
  }
  static vcl::TBitmap Load(const std::string& file) {
    vcl::TBitmap picture;
    LoadFromJpgFile(picture, file);
    return picture;
  }
  static void Touch(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f) << file;
    std::fclose(f);
  }

  TempFolder scratch;
};

}  // namespace

TEST_F(CaptureTest, BitmapBecomesTheNextFreeNumberWithTheOverlayAtTheTopLeft) {
  GlimpsoRegistry::Set("Overlay", "  Flight 12  ");
  for (int n = 1; n <= 3; ++n) Touch(SnapName(n));
  GlimpsoProcess glimpso;

  PutBlack(640, 480, scratch.File("black.bmp"));
  ASSERT_GT(WaitForStableFile(SnapName(4)), 0u) << "expected " << SnapName(4);
  const vcl::TBitmap picture = Load(SnapName(4));
  EXPECT_EQ(picture.Width(), 640);
  EXPECT_EQ(picture.Height(), 480);
  EXPECT_GT(CountAmberPixels(picture, 14, 14, 300, 60), 30) << "overlay text at the top left";
  EXPECT_EQ(CountAmberPixels(picture, 0, 100, 640, 480), 0) << "nothing drawn elsewhere";
  EXPECT_TRUE(WaitUntil([&] { return glimpso.LastSavedText() == "Last saved: " + SnapName(4); }, 5000))
      << glimpso.LastSavedText();

  // The run's counter goes on: the next capture takes 5 even when 4 has gone meanwhile.
  ASSERT_TRUE(DeleteFileA(SnapName(4).c_str()));
  Put({"--picture", "320x200", "--as", "ddb"});
  EXPECT_GT(WaitForStableFile(SnapName(5)), 0u);
  EXPECT_EQ(GetFileAttributesA(SnapName(4).c_str()), INVALID_FILE_ATTRIBUTES) << "4 is not written again";
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(CaptureTest, NumberThousandHasFourDigits) {
  for (int n = 1; n <= 999; ++n) Touch(SnapName(n));
  GlimpsoProcess glimpso;
  Put({"--picture", "64x48", "--as", "dib"});
  const std::string expected = folder.File("Desk-" + UtcDate() + "-1000.jpg");
  EXPECT_GT(WaitForStableFile(expected), 0u) << expected;
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(CaptureTest, HalfSizeFilesHaveHalfTheSizeRoundedDown) {
  GlimpsoRegistry::Set("SaveHalfSize", "TRUE");
  GlimpsoProcess glimpso;
  Put({"--picture", "641x481", "--as", "dib", "--bpp", "24"});
  ASSERT_GT(WaitForStableFile(SnapName(1)), 0u);
  const ImageSize size = JpegSize(SnapName(1));
  EXPECT_EQ(size.width, 320);
  EXPECT_EQ(size.height, 240);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(CaptureTest, EveryKindOfClipboardBitmapArrivesTheRightWayUp) {
  GlimpsoRegistry::Set("JpgQuality", "100");
  GlimpsoProcess glimpso;
  const std::vector<std::vector<std::string>> kinds = {
      {"--as", "ddb"},
      {"--as", "dib", "--bpp", "1"},
      {"--as", "dib", "--bpp", "4"},
      {"--as", "dib", "--bpp", "8", "--top-down"},
      {"--as", "dib", "--bpp", "16"},
      {"--as", "dib", "--bpp", "24", "--top-down"},
      {"--as", "dib", "--bpp", "32"},
  };
  int number = 1;
  for (const auto& kind : kinds) {
    std::vector<std::string> args = {"--picture", "96x64", "--pattern", "test"};
    args.insert(args.end(), kind.begin(), kind.end());
    Put(args);
    const std::string file = SnapName(number++);
    ASSERT_GT(WaitForStableFile(file), 0u) << kind[1];
    const vcl::TBitmap picture = Load(file);
    ASSERT_EQ(picture.Width(), 96);
    ASSERT_EQ(picture.Height(), 64);
    // The test pattern's marker row is white; its bottom-left quadrant is never white.
    const unsigned char* top = picture.ScanLine(0) + 3 * 20;
    const unsigned char* low = picture.ScanLine(50) + 3 * 20;
    EXPECT_GT(top[0] + top[1] + top[2], 600) << "marker row at the top for " << kind.back();
    EXPECT_LT(low[0] + low[1] + low[2], 600) << "for " << kind.back();
  }
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(CaptureTest, TextStartsNothingAndTheNextViewerGetsEveryNotice) {
  ChainViewerPeer viewer(scratch.File("viewer.log"));  // joins first, so Glimpso passes on to it
  GlimpsoProcess glimpso;
  const std::size_t before = viewer.Notices();
  Put({"--text", "C:\\some\\path.jpg"});
  Put({"--picture", "64x48", "--as", "ddb"});
  ASSERT_GT(WaitForStableFile(SnapName(1)), 0u);
  EXPECT_EQ(ListFiles(folder.Path(), "*.jpg").size(), 1u) << "the text made no file";
  EXPECT_FALSE(viewer.WaitForLines("draw ", before + 2).empty());
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(viewer.Stop(), 0u);
}

// Prefixes from the registry or pasted into the field, and pictures JPEG cannot hold: refused
// with their reason before anything is written (in the folder, beside it or as a stream), and
// the notice is still passed on.
TEST_F(CaptureTest, UnsafePrefixOrSizeIsRefusedAndNothingWritten) {
  struct Case {
    std::string prefix;
    const char* picture;
    const char* halfSize;
    std::string reason;
  } cases[] = {
      {"a:b", "64x48", "false", "The prefix \"a:b\" contains ':', which a file name cannot hold"},
      {"..\\x", "64x48", "false", "The prefix \"..\\x\" contains '\\', which a file name cannot hold"},
      {std::string(300, 'p'), "64x48", "false",
       "The prefix is 300 characters long; a file name leaves room for 200"},
      {"Desk", "1x1", "TRUE", "A picture of 0 x 0 pixels is empty"},
      {"Desk", "65501x8", "false",
       "A picture of 65501 x 8 pixels is larger than a JPEG file can hold (65500 pixels each way)"},
  };
  ChainViewerPeer viewer(scratch.File("viewer.log"));
  for (const Case& c : cases) {
    GlimpsoRegistry::Set("Prefix", c.prefix);
    GlimpsoRegistry::Set("SaveHalfSize", c.halfSize);
    GlimpsoProcess glimpso;
    const std::size_t before = viewer.Notices();
    Put({"--picture", c.picture, "--as", "ddb"});
    HWND box = WaitForMessageBox("Glimpso", glimpso.Process().Id());
    ASSERT_TRUE(box) << c.reason;
    EXPECT_NE(MessageBoxText(box).find("Save screenshot: " + c.reason), std::string::npos)
        << MessageBoxText(box);
    EXPECT_FALSE(viewer.WaitForLines("draw ", before + 1).empty());
    PressDialogButton(box, IDOK);
    EXPECT_EQ(glimpso.Unload(), 0u);
    EXPECT_TRUE(ListFiles(folder.Path()).empty()) << c.reason;
    EXPECT_TRUE(ListFiles(folder.Path() + "\\..", "x-*").empty()) << c.reason;
  }
}

TEST_F(CaptureTest, MissingFolderIsCreatedWithItsParentsOnYes) {
  const std::string target = folder.File("new\\deeper");
  GlimpsoRegistry::Set("Folder", target);
  GlimpsoProcess glimpso;
  const HWND box = CaptureIntoMissingFolder(glimpso);
  ASSERT_TRUE(box);
  EXPECT_EQ(MessageBoxText(box),
            "The folder\r\n\r\n" + target + "\r\n\r\ndoes not exist. Create this folder?");
  PressDialogButton(box, IDYES);
  EXPECT_GT(WaitForStableFile(target + "\\Desk-" + UtcDate() + "-001.jpg"), 0u);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// A second screenshot while the folder question is open: the first bitmap was taken off the
// clipboard before the question, the second waits its turn, and each is saved once. Both files
// tell the moment of their taking, not of the answer given seconds later.
TEST_F(CaptureTest, ASecondNoticeDuringTheFolderQuestionIsItsOwnPicture) {
  const std::string target = folder.File("later");
  GlimpsoRegistry::Set("Folder", target);
  ChainViewerPeer viewer(scratch.File("viewer.log"));
  GlimpsoProcess glimpso;
  const std::size_t before = viewer.Notices();
  const std::string put = ExifNow();
  const HWND box = CaptureIntoMissingFolder(glimpso);
  ASSERT_TRUE(box);
  Put({"--picture", "32x24", "--as", "ddb"});
  EXPECT_EQ(viewer.WaitForLines("draw ", before + 2).size(), before + 2)
      << "the chain is not held by the question";
  Sleep(2500);  // the user thinks it over
  const std::string answered = ExifNow();
  PressDialogButton(box, IDYES);
  const std::string first = target + "\\Desk-" + UtcDate() + "-001.jpg";
  const std::string second = target + "\\Desk-" + UtcDate() + "-002.jpg";
  ASSERT_GT(WaitForStableFile(second), 0u);
  EXPECT_EQ(JpegSize(first).width, 64);
  EXPECT_EQ(JpegSize(second).width, 32);
  for (const std::string& file : {first, second}) {
    EXPECT_GE(ExifTimeOf(file), put) << file;
    EXPECT_LT(ExifTimeOf(file), answered) << file;
  }
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(ListFiles(target).size(), 2u);
}

// Screenshots taken while the folder question stays open: eight wait their turn and are saved
// once it is answered, the rest are not kept, and the status bar says how many were missed.
TEST_F(CaptureTest, AtMostEightPicturesWaitBehindAnOpenQuestion) {
  const std::string target = folder.File("later");
  GlimpsoRegistry::Set("Folder", target);
  GlimpsoProcess glimpso;
  const HWND box = CaptureIntoMissingFolder(glimpso);
  ASSERT_TRUE(box);
  for (int i = 1; i <= 11; ++i) {
    Put({"--picture", std::to_string(16 + i) + "x12", "--as", "ddb"});
    Sleep(300);  // each taken off the clipboard before the next comes
  }
  EXPECT_TRUE(WaitUntil(
      [&] { return glimpso.StatusText().find("came while earlier ones waited") != std::string::npos; }, 5000))
      << glimpso.StatusText();
  const std::string missed = glimpso.StatusText();
  PressDialogButton(box, IDYES);
  ASSERT_GT(WaitForStableFile(target + "\\Desk-" + UtcDate() + "-009.jpg"), 0u);
  Sleep(1000);
  const std::vector<std::string> files = ListFiles(target, "*.jpg");
  EXPECT_EQ(files.size(), 9u) << "the first picture and eight that waited";
  EXPECT_EQ(JpegSize(target + "\\" + files.back()).width, 16 + 8) << "the first eight that came";
  EXPECT_EQ(missed,
            "Screenshot not saved: 3 pictures came while earlier ones waited for an answer; at most 8 (or "
            "1 GB) wait.");
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// A simulator that never answers neither holds the chain nor the capture for long.
TEST_F(CaptureTest, AHungSimulatorHoldsNeitherTheChainNorTheCapture) {
  GlimpsoRegistry::Set("FsimEnable", "true");
  FakeSimProcess sim({"--hang"});
  ChainViewerPeer viewer(scratch.File("viewer.log"));
  GlimpsoProcess glimpso;
  const std::size_t before = viewer.Notices();
  const auto start = std::chrono::steady_clock::now();
  Put({"--picture", "64x48", "--as", "ddb"});
  ASSERT_EQ(viewer.WaitForLines("draw ", before + 1, 500).size(), before + 1) << "the next viewer waited";
  EXPECT_GT(WaitForStableFile(SnapName(1)), 0u);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  std::printf("[ timing   ] capture with a hung simulator: %lld ms\n", static_cast<long long>(elapsed));
  EXPECT_LT(elapsed, 6000);
  EXPECT_EQ(glimpso.Unload(), 0u);
  sim.Kill();
}

TEST_F(CaptureTest, MissingFolderDeclinedWritesNothing) {
  const std::string target = folder.File("declined");
  GlimpsoRegistry::Set("Folder", target);
  ChainViewerPeer viewer(scratch.File("viewer.log"));
  GlimpsoProcess glimpso;
  const std::size_t before = viewer.Notices();
  const HWND box = CaptureIntoMissingFolder(glimpso);
  ASSERT_TRUE(box);
  PressDialogButton(box, IDNO);
  EXPECT_FALSE(viewer.WaitForLines("draw ", before + 1).empty());
  EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(glimpso.LastSavedText(), "Last saved:");
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(CaptureTest, TheBitmapOnTheClipboardAtStartIsNoNewScreenshot) {
  Put({"--picture", "64x48", "--as", "ddb"});
  GlimpsoProcess glimpso(GlimpsoProcess::StartClipboard::AsItIs);
  Sleep(1000);
  EXPECT_TRUE(ListFiles(folder.Path()).empty());
  Put({"--picture", "32x24", "--as", "ddb"});
  ASSERT_GT(WaitForStableFile(SnapName(1)), 0u);
  EXPECT_EQ(JpegSize(SnapName(1)).width, 32);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// A picture offered that cannot be had is reported, each once, and the next one is saved as
// usual, its saving replacing the report in the status bar.
TEST_F(CaptureTest, APictureThatCannotBeHadIsReportedNotDropped) {
  struct Case {
    std::vector<std::string> clipput;
    std::string status;
  } cases[] = {
      {{"--picture", "64x48", "--hold", "1500"},
       "Screenshot not saved: another program kept the clipboard open."},
      // Wine hands another process no bitmap for a DIB section; Windows does.
      {{"--picture", "64x48", "--as", "section"},
       "Screenshot not saved: the picture on the clipboard is no bitmap Glimpso can read."},
  };
  GlimpsoProcess glimpso;
  int saved = 0;
  for (const Case& c : cases) {
    if (c.clipput.back() == "section" && !RunningUnderWine()) continue;
    Put({"--text", "between"});
    Put(c.clipput);
    EXPECT_TRUE(WaitUntil([&] { return glimpso.StatusText() == c.status; }, 5000)) << glimpso.StatusText();
    Put({"--picture", "32x24", "--as", "ddb"});
    ASSERT_GT(WaitForStableFile(SnapName(++saved)), 0u) << c.status;
    EXPECT_TRUE(
        WaitUntil([&] { return glimpso.StatusText() == "Screenshot saved: " + SnapName(saved); }, 5000))
        << "the status tells what happened last: " << glimpso.StatusText();
  }
  EXPECT_EQ(ListFiles(folder.Path()).size(), static_cast<std::size_t>(saved));
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// A picture put while Glimpso retries opening the clipboard (the program that holds it open
// puts it) is the one Glimpso takes: it is saved once, as itself, and its own notice saves it
// no second time.
TEST_F(CaptureTest, APicturePutWhileTheClipboardIsHeldIsSavedOnce) {
  GlimpsoProcess glimpso;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const std::string& file : ListFiles(folder.Path(), "*.jpg")) DeleteFileA(folder.File(file).c_str());
    Put({"--text", "between"});
    Put({"--picture", "64x48", "--as", "ddb", "--hold", "80", "--swap", "32x24"});
    Put({"--text", "after"});  // its notice comes once Glimpso has seen both pictures' notices
    ASSERT_TRUE(WaitUntil([&] { return !ListFiles(folder.Path(), "*-0*.jpg").empty(); }, 10000));
    Sleep(1500);  // a second save of the same picture would come now
    int small = 0, large = 0;
    for (const std::string& file : ListFiles(folder.Path(), "*.jpg"))
      (JpegSize(folder.File(file)).width == 32 ? small : large) += 1;
    EXPECT_EQ(small, 1) << "the later picture, once";
    EXPECT_LE(large, 1) << "the first picture at most once (it is gone when the clipboard opens)";
  }
  EXPECT_EQ(glimpso.Unload(), 0u);
}

TEST_F(CaptureTest, SecondInstanceTellsTheUserAndLeavesTheFirstInTheTray) {
  GlimpsoProcess first;
  PostMessageA(first.MainWindow(), WM_CLOSE, 0, 0);  // into the tray
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(first.MainWindow()); }, 5000));
  GlimpsoRegistry::Set("Prefix", "Changed");  // a quitting instance must not write its defaults
  PeerProcess second = PeerProcess::Start("Glimpso.exe", {});
  HWND box = WaitForMessageBox("Glimpso", second.Id());
  ASSERT_TRUE(box);
  EXPECT_EQ(MessageBoxText(box),
            "Glimpso is already running.\n\nLook for it on the taskbar,\nor in the system tray (at the "
            "bottom of the "
            "screen).");
  PressDialogButton(box, IDOK);
  ASSERT_TRUE(second.WaitForExit(20000));
  EXPECT_EQ(second.ExitCode(), 0u);
  Sleep(500);
  EXPECT_FALSE(IsWindowVisible(first.MainWindow())) << "the running instance is not signalled";
  EXPECT_EQ(GlimpsoRegistry::Get("Prefix").value_or(""), "Changed");

  // The first instance is still in the chain and captures.
  Put({"--picture", "64x48", "--as", "ddb"});
  EXPECT_GT(WaitForStableFile(SnapName(1)), 0u);
  EXPECT_EQ(first.Unload(), 0u);
}

// Text is UTF-8 inside the program and wide at every Win32 call: a folder and a prefix outside
// any ANSI code page, stored in the registry, name the file.
TEST_F(CaptureTest, FolderAndPrefixInCyrillicAndChineseNameTheFile) {
  const std::string folderName = folder.File("\xd0\xa1\xd0\xbd\xd0\xb8\xd0\xbc\xd0\xba\xd0\xb8");  // Снимки
  const std::string prefix = "\xe6\x88\xaa\xe5\x9b\xbe";                                           // 截图
  ASSERT_TRUE(CreateDirectoryW(vcl::ToWide(folderName).c_str(), nullptr));
  GlimpsoRegistry::Set("Folder", folderName);
  GlimpsoRegistry::Set("Prefix", prefix);
  const std::wstring expected = vcl::ToWide(folderName + "\\" + prefix + "-" + UtcDate() + "-001.jpg");
  {
    GlimpsoProcess glimpso;
    Put({"--picture", "64x48"});
    EXPECT_TRUE(
        WaitUntil([&] { return GetFileAttributesW(expected.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000));
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
  EXPECT_EQ(GlimpsoRegistry::Get("Folder"), folderName);  // written back as it was read
  EXPECT_EQ(GlimpsoRegistry::Get("Prefix"), prefix);
  DeleteFileW(expected.c_str());
  RemoveDirectoryW(vcl::ToWide(folderName).c_str());
}

// An instance that has not yet made or titled its main window holds the session's mutex only:
// that alone stops a second start.
TEST_F(CaptureTest, TheSessionsInstanceMutexAloneStopsASecondStart) {
  vcl::UniqueKernelHandle mutex(CreateMutexW(nullptr, FALSE, L"Local\\Glimpso.SingleInstance"));
  ASSERT_TRUE(mutex);
  ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << "no Glimpso left from another test";
  Put({"--text", "before Glimpso"});
  PeerProcess start = PeerProcess::Start("Glimpso.exe", {});
  HWND box = WaitForMessageBox("Glimpso", start.Id());
  ASSERT_TRUE(box);
  EXPECT_EQ(MessageBoxText(box).rfind("Glimpso is already running.", 0), 0u) << MessageBoxText(box);
  PressDialogButton(box, IDOK);
  ASSERT_TRUE(start.WaitForExit(20000));
  EXPECT_EQ(start.ExitCode(), 0u);
  Put({"--picture", "64x48", "--as", "ddb"});
  Sleep(500);
  EXPECT_TRUE(ListFiles(folder.Path()).empty());
}

// Started together, neither has its titled main window when the other looks for it: one of
// them still quits, and each screenshot is saved once.
TEST_F(CaptureTest, TwoStartsAtOnceLeaveOneInstance) {
  Put({"--text", "before Glimpso"});
  PeerProcess starts[] = {PeerProcess::StartSuspended("Glimpso.exe", {}),
                          PeerProcess::StartSuspended("Glimpso.exe", {})};
  for (PeerProcess& start : starts) start.Resume();
  HWND box = nullptr;
  int quitting = -1;
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (int i = 0; i < 2 && !box; ++i)
          if ((box = FindTopLevelWindow({"#32770", "Glimpso", starts[i].Id()}))) quitting = i;
        return box != nullptr;
      },
      20000))
      << "one start tells that Glimpso is already running";
  EXPECT_EQ(MessageBoxText(box).rfind("Glimpso is already running.", 0), 0u) << MessageBoxText(box);
  PressDialogButton(box, IDOK);
  ASSERT_TRUE(starts[quitting].WaitForExit(20000));
  EXPECT_EQ(starts[quitting].ExitCode(), 0u);

  GlimpsoProcess running(std::move(starts[1 - quitting]));
  Put({"--picture", "64x48", "--as", "ddb"});
  ASSERT_GT(WaitForStableFile(SnapName(1)), 0u);
  Sleep(1000);
  EXPECT_EQ(ListFiles(folder.Path()).size(), 1u) << "saved once";
  EXPECT_EQ(running.Unload(), 0u);
}
