// Glimpso.exe end to end: no ending drops a picture that waits behind a question.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <knownfolders.h>
#include <shlobj.h>

#include "support/DesktopWindows.h"
#include "support/GlimpsoProcess.h"
#include "support/SaveDialogWindows.h"
#include "support/TestFiles.h"
#include "vcl/WideText.h"

using namespace e2e;

namespace {

std::string RecoveryFolderOfThisUser() {
  PWSTR path = nullptr;
  SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path);
  const std::string folder = path ? vcl::FromWide(path) + "\\Glimpso\\Recovered" : std::string();
  CoTaskMemFree(path);
  return folder;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EndingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = folder.File("later");
    PresetQuietSettings(target, "Desk");
    RemoveFolderTree(RecoveryFolderOfThisUser());
  }
  void TearDown() override {
    GlimpsoRegistry::Clear();
    RemoveFolderTree(RecoveryFolderOfThisUser());
    DeleteFileA(RecoveryFolderOfThisUser().c_str());  // a file where the folder should be
  }
  // The session's end as Windows brings it: the question, then the end itself, which returns once
  // the waiting pictures have been dealt with.
  static void EndTheSession(HWND mainWindow) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        &answer);
    EXPECT_TRUE(SendMessageTimeoutW(mainWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                    20000, &answer));
  }
  static void Put(const std::vector<std::string>& clipputArgs) {
    ASSERT_EQ(RunClipput(clipputArgs).exitCode, 0u);
  }
  // The folder is missing: the first picture asks "Create folder?", two more wait behind it.
  static HWND ThreePicturesBehindTheFolderQuestion(GlimpsoProcess& glimpso) {
    Put({"--picture", "64x48", "--as", "ddb"});
    const HWND box = WaitForMessageBox("Create folder?", glimpso.Process().Id());
    for (const char* size : {"32x24", "48x36"}) {
      Put({"--picture", size, "--as", "ddb"});
      Sleep(500);  // taken off the clipboard before the next comes
    }
    return box;
  }
  // What the installer sends before it replaces the program: the answer, or -1 without one.
  static LRESULT RequestUnload(HWND mainWindow) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(mainWindow, RegisterWindowMessageW(L"Glimpso.Unload"), 0, 0, SMTO_ABORTIFHUNG,
                             5000, &answer))
      return -1;
    return static_cast<LRESULT>(answer);
  }
  // Alt+F4 through the session's input, as the user's keyboard gives it.
  static void PressAltF4() {
    INPUT keys[4] = {};
    const WORD codes[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = codes[i];
      keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
  }
  std::size_t SavedPictures() const { return ListFiles(target, "*.jpg").size(); }

  TempFolder folder;
  std::string target;
};

// The installer's request while three pictures wait behind "Create folder?": declined, so that
// the installer reports Glimpso as in use; once the question is answered all three are saved and
// the request is taken.
TEST_F(EndingsTest, TheInstallersRequestIsDeclinedWhilePicturesWait) {
  GlimpsoProcess glimpso;
  const HWND box = ThreePicturesBehindTheFolderQuestion(glimpso);
  ASSERT_TRUE(box);
  EXPECT_EQ(RequestUnload(glimpso.MainWindow()), 0);
  Sleep(1000);
  EXPECT_TRUE(glimpso.Process().Running());
  EXPECT_TRUE(IsWindow(box)) << "the question stays open";
  PressDialogButton(box, IDYES);
  ASSERT_GT(WaitForStableFile(target + "\\Desk-" + UtcDate() + "-003.jpg"), 0u);
  EXPECT_EQ(SavedPictures(), 3u);
  EXPECT_EQ(RequestUnload(glimpso.MainWindow()), 1);
  ASSERT_TRUE(glimpso.Process().WaitForExit(15000));
  EXPECT_EQ(glimpso.Process().ExitCode(), 0u);
}

// The save dialog of "Save map..." is a question of Glimpso's too, on a thread of its own: the
// installer's request is declined while it is open and taken once it is cancelled.
TEST_F(EndingsTest, TheInstallersRequestIsDeclinedWhileTheSaveDialogIsOpen) {
  ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
  GlimpsoProcess glimpso;
  SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
  const HWND dialog = OpenSaveMapDialog(glimpso);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(RequestUnload(glimpso.MainWindow()), 0);
  Sleep(1000);
  EXPECT_TRUE(glimpso.Process().Running());
  EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
  PressDialogButton(dialog, IDCANCEL);
  // The dialog's answer reaches the window thread a moment after its window has gone; until then
  // the question is still open (an OK's map would otherwise be lost).
  EXPECT_TRUE(WaitUntil([&] { return RequestUnload(glimpso.MainWindow()) == 1; }, 5000));
  ASSERT_TRUE(glimpso.Process().WaitForExit(15000));
  EXPECT_EQ(glimpso.Process().ExitCode(), 0u);
}

// The user's own "Unload Glimpso" (with the dialog's overwrite prompt open over it too) and the
// session's end, each with the save dialog open: the dialog is closed from its thread, the main
// window's thread answering it meanwhile, and Glimpso ends.
TEST_F(EndingsTest, AnEndWithTheSaveDialogOpenClosesIt) {
  ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
  std::ofstream(target + "\\Taken.kml") << "mine";
  enum class End { Unload, UnloadOverThePrompt, SessionsEnd };
  for (const End end : {End::Unload, End::UnloadOverThePrompt, End::SessionsEnd}) {
    SCOPED_TRACE(static_cast<int>(end));
    GlimpsoProcess glimpso;
    SendTo(glimpso.Control("SysTabControl32", ""), TCM_SETCURFOCUS, 2);
    const HWND dialog = OpenSaveMapDialog(glimpso);
    ASSERT_TRUE(dialog);
    if (end == End::UnloadOverThePrompt) {
      SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Taken.kml"));
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      ASSERT_TRUE(WaitForDialog(glimpso.Process().Id(), true)) << "the overwrite prompt";
    }
    if (end == End::SessionsEnd) {
      EndTheSession(glimpso.MainWindow());
      EXPECT_TRUE(WaitForWindowGone(dialog, 10000)) << "the session's end";
      PostMessageW(glimpso.Control("Button", "Unload Glimpso"), BM_CLICK, 0, 0);
      ASSERT_TRUE(glimpso.Process().WaitForExit(15000));
    } else {
      EXPECT_EQ(glimpso.Unload(), 0u);
    }
  }
  EXPECT_EQ(FileText(target + "\\Taken.kml"), "mine");
}

// Alt+F4 on the main window while three pictures wait: the user is told how many would be lost
// and may keep them.
TEST_F(EndingsTest, AltF4WhilePicturesWaitSaysHowManyWouldBeLost) {
  GlimpsoProcess glimpso;
  const HWND main = glimpso.MainWindow();
  // In the tray the question has no owner, and the user can open the main window beside it.
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(main) || !IsWindowVisible(main); }, 5000));
  const HWND box = ThreePicturesBehindTheFolderQuestion(glimpso);
  ASSERT_TRUE(box);
  ShowWindow(main, SW_RESTORE);
  SetForegroundWindow(main);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main; }, 5000));
  PressAltF4();
  const HWND question = WaitForMessageBox("Unload Glimpso?", glimpso.Process().Id());
  ASSERT_TRUE(question);
  EXPECT_EQ(MessageBoxText(question),
            "3 pictures have not been saved yet and will be lost. Unload Glimpso anyway?");
  PressDialogButton(question, IDNO);
  Sleep(500);
  EXPECT_TRUE(glimpso.Process().Running());
  PressDialogButton(box, IDYES);
  ASSERT_GT(WaitForStableFile(target + "\\Desk-" + UtcDate() + "-003.jpg"), 0u);
  EXPECT_EQ(SavedPictures(), 3u);
  EXPECT_EQ(glimpso.Unload(), 0u);
}

// The session ends with three pictures behind the question and no folder: they are kept in the
// recovery folder, and the next start offers to move them into the folder.
TEST_F(EndingsTest, AtTheSessionsEndWaitingPicturesAreKeptAndOfferedNextTime) {
  const std::string recovery = RecoveryFolderOfThisUser();
  {
    GlimpsoProcess glimpso;
    ASSERT_TRUE(ThreePicturesBehindTheFolderQuestion(glimpso));
    EndTheSession(glimpso.MainWindow());
    EXPECT_EQ(ListFiles(recovery, "*.jpg").size(), 3u) << recovery;
    EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES) << "no folder made unasked";
  }  // Windows ends the process
  GlimpsoProcess again;
  const HWND offer = WaitForMessageBox("Recovered pictures", again.Process().Id());
  ASSERT_TRUE(offer);
  PressDialogButton(offer, IDYES);
  const HWND create = WaitForMessageBox("Create folder?", again.Process().Id());
  ASSERT_TRUE(create);
  PressDialogButton(create, IDYES);
  EXPECT_TRUE(WaitUntil([&] { return SavedPictures() == 3; }, 10000));
  EXPECT_TRUE(ListFiles(recovery, "*.jpg").empty());
  EXPECT_EQ(again.Unload(), 0u);
}

// A folder that exists but takes no file, /sys of the host as Wine shows it (access denied even
// to root, whom a folder's permissions would not stop): the first picture's save fails with an
// error box, two more wait behind it, and at the session's end all three go to the recovery
// folder instead, none told lost.
TEST_F(EndingsTest, PicturesTheFolderRefusesAtTheSessionsEndGoToTheRecoveryFolder) {
  const std::string recovery = RecoveryFolderOfThisUser();
  const std::string refusing = "Z:\\sys";
  const DWORD attributes = GetFileAttributesA(refusing.c_str());
  const HANDLE probe =
      CreateFileA((refusing + "\\x").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      probe != INVALID_HANDLE_VALUE)
    GTEST_SKIP() << refusing << " is no folder that refuses files here";
  PresetQuietSettings(refusing, "Desk");
  {
    GlimpsoProcess glimpso;
    Put({"--picture", "64x48", "--as", "ddb"});
    ASSERT_TRUE(WaitForMessageBox("Glimpso", glimpso.Process().Id())) << "the first save's error";
    for (const char* size : {"32x24", "48x36"}) {
      Put({"--picture", size, "--as", "ddb"});
      Sleep(500);
    }
    EndTheSession(glimpso.MainWindow());
    EXPECT_EQ(ListFiles(recovery, "*.jpg").size(), 3u) << recovery;
  }
  GlimpsoProcess again;
  ASSERT_TRUE(WaitForMessageBox("Recovered pictures", again.Process().Id()));
  EXPECT_EQ(FindTopLevelWindow({"#32770", "Lost pictures", again.Process().Id()}), nullptr);
}

// Neither the folder (missing) nor the recovery folder (a file stands in its place) takes the
// pictures: the next start says how many were lost, once.
TEST_F(EndingsTest, PicturesNoFolderTakesAtTheSessionsEndAreToldLostAtTheNextStart) {
  const std::string recovery = RecoveryFolderOfThisUser();
  const std::string glimpsoData = recovery.substr(0, recovery.rfind('\\'));
  CreateDirectoryA(glimpsoData.c_str(), nullptr);
  const HANDLE blocker = CreateFileA(recovery.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(blocker, INVALID_HANDLE_VALUE) << recovery;
  CloseHandle(blocker);
  {
    GlimpsoProcess glimpso;
    ASSERT_TRUE(ThreePicturesBehindTheFolderQuestion(glimpso));
    EndTheSession(glimpso.MainWindow());
  }
  {
    GlimpsoProcess again;
    const HWND told = WaitForMessageBox("Lost pictures", again.Process().Id());
    ASSERT_TRUE(told);
    EXPECT_EQ(MessageBoxText(told),
              "3 pictures could not be saved when Windows ended, neither into the folder nor into\r\n\r\n" +
                  recovery + "\r\n\r\nThey are lost.");
    PressDialogButton(told, IDOK);
    Sleep(1000);
    EXPECT_EQ(FindTopLevelWindow({"#32770", "Recovered pictures", again.Process().Id()}), nullptr);
    EXPECT_EQ(again.Unload(), 0u);
  }
  GlimpsoProcess third;
  Sleep(2000);
  EXPECT_EQ(FindTopLevelWindow({"#32770", "Lost pictures", third.Process().Id()}), nullptr) << "told once";
  EXPECT_EQ(third.Unload(), 0u);
}

}  // namespace
