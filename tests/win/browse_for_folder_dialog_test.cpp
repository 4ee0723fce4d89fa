// The folder chooser: its callback against a recording window, and the real shell browser
// under Wine, driven by a timer of the test's own thread while it runs modally. Wine's browser
// runs without OLE too; Windows' does not, so the apartment the program holds is tested itself.
#include "components/BrowseForFolderDialog.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "base/Exception.h"
#include "util/Text.h"
#include "vcl/OleApartment.h"

namespace {

struct SentMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<SentMessage> sent;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) sent.push_back({message, wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST(BrowseForFolderCallback, SelectsThePresetOnceTheBrowserIsUp) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"BrowseCallbackRecorder";
  ASSERT_TRUE(RegisterClassW(&wc));
  HWND window =
      CreateWindowW(wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  const wchar_t preset[] = L"C:\\Snaps";
  const LPARAM data = reinterpret_cast<LPARAM>(preset);

  EXPECT_EQ(TBrowseForFolderDialog::SetSelProc(window, BFFM_SELCHANGED, 0, data), 0);
  EXPECT_EQ(TBrowseForFolderDialog::SetSelProc(window, BFFM_INITIALIZED, 0, 0), 0);  // no preset
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(TBrowseForFolderDialog::SetSelProc(window, BFFM_INITIALIZED, 0, data), 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].message, static_cast<UINT>(BFFM_SETSELECTIONW));
  EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>(TRUE));  // by path
  EXPECT_EQ(sent[0].lParam, data);
  DestroyWindow(window);
}

// What the test's timer does with the browser once it is up.
struct BrowserDriver {
  static inline const wchar_t* selectFirst = nullptr;  // a path to select before pressing
  static inline int button = IDCANCEL;
  static inline bool sawBrowser = false;
  static inline int ticks = 0;

  static BOOL CALLBACK TakeBrowser(HWND window, LPARAM) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    sawBrowser = true;
    if (selectFirst) SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(selectFirst));
    PostMessageW(window, WM_COMMAND, button, 0);
    return FALSE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    if (sawBrowser || ++ticks > 100) {
      KillTimer(nullptr, timer);  // a browser that never showed leaves the test hanging, visibly
      return;
    }
    EnumThreadWindows(GetCurrentThreadId(), TakeBrowser, 0);
  }
  static bool Run(TBrowseForFolderDialog& dialog, int pressed, const wchar_t* select = nullptr) {
    button = pressed, selectFirst = select, sawBrowser = false, ticks = 0;
    SetTimer(nullptr, 0, 50, Tick);
    return dialog.Execute();
  }
};

// The thread set up as the program sets up its GUI thread, and no further.
class BrowseForFolderDialogTest : public ::testing::Test {
 protected:
  vcl::OleApartment ole_;
};

TEST_F(BrowseForFolderDialogTest, ConfirmingThePresetGivesItBackWithoutTheBackslash) {
  TBrowseForFolderDialog dialog;
  dialog.Title = "Choose the folder for your snaps";
  dialog.Folder = "C:\\windows\\system32\\";
  EXPECT_TRUE(BrowserDriver::Run(dialog, IDOK));
  EXPECT_TRUE(BrowserDriver::sawBrowser);
  EXPECT_TRUE(EqualsIgnoringAsciiCase(dialog.Folder, "C:\\windows\\system32")) << dialog.Folder;
}

TEST_F(BrowseForFolderDialogTest, CancelLeavesTheFolderAsItWasEvenAfterAnotherSelection) {
  TBrowseForFolderDialog dialog;
  dialog.Folder = "C:\\windows\\";
  EXPECT_FALSE(BrowserDriver::Run(dialog, IDCANCEL, L"C:\\windows\\system32"));
  EXPECT_TRUE(BrowserDriver::sawBrowser);
  EXPECT_EQ(dialog.Folder, "C:\\windows\\");

  // The same selection confirmed is what comes back.
  EXPECT_TRUE(BrowserDriver::Run(dialog, IDOK, L"C:\\windows\\system32"));
  EXPECT_TRUE(EqualsIgnoringAsciiCase(dialog.Folder, "C:\\windows\\system32")) << dialog.Folder;
}

TEST_F(BrowseForFolderDialogTest, APresetTooLongForThePathBufferStillOpensTheBrowser) {
  TBrowseForFolderDialog dialog;
  dialog.Folder = "C:\\" + std::string(300, 'a');
  EXPECT_FALSE(BrowserDriver::Run(dialog, IDCANCEL));
  EXPECT_TRUE(BrowserDriver::sawBrowser);
  EXPECT_EQ(dialog.Folder, "C:\\" + std::string(300, 'a'));
}

// The program's GUI thread is in OLE's single-threaded apartment while the object lives, and
// out of it afterwards; a thread already in the multithreaded one is refused with the reason.
TEST(OleApartment, HoldsTheThreadInTheSingleThreadedApartmentForItsLifetime) {
  {
    vcl::OleApartment ole;
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);  // already there
    OleUninitialize();
  }
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);  // released
  try {
    vcl::OleApartment refused;
    ADD_FAILURE() << "OLE in a multithreaded apartment";
  } catch (const vcl::Exception& error) {
    EXPECT_EQ(std::string(error.what()).rfind("OleInitialize: ", 0), 0u) << error.what();
  }
  CoUninitialize();
}

}  // namespace
