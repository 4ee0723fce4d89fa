#include "e2e/support/SaveDialogWindows.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/TestFiles.h"

namespace e2e {

namespace {

constexpr int kFileNameEdit = 0x480;   // edt1 of the common file dialogs
constexpr int kFileNameCombo = 0x47C;  // cmb13, which holds it in newer layouts
constexpr int kMessageBoxText = 0xFFFF;

struct DialogSearch {
  DWORD processId;
  bool messageBox;
  bool countAll = false;  // go on after a match, counting
  HWND found = nullptr;
  int count = 0;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM lParam) {
  auto& s = *reinterpret_cast<DialogSearch*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  if (pid != s.processId || std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  if ((GetDlgItem(window, kMessageBoxText) != nullptr) != s.messageBox) return TRUE;
  if (!s.messageBox && !FileNameBox(window)) return TRUE;
  s.found = window;
  ++s.count;
  return s.countAll;
}

}  // namespace

HWND FileNameBox(HWND dialog) {
  if (const HWND edit = GetDlgItem(dialog, kFileNameEdit)) return edit;
  if (const HWND combo = GetDlgItem(dialog, kFileNameCombo))
    return reinterpret_cast<HWND>(SendTo(combo, CBEM_GETEDITCONTROL));
  return nullptr;
}

HWND FindDialog(DWORD processId, bool messageBox) {
  DialogSearch search{processId, messageBox};
  EnumWindows(&MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int ShownSaveDialogs(DWORD processId) {
  DialogSearch search{processId, false, true};
  EnumWindows(&MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.count;
}

HWND WaitForDialog(DWORD processId, bool messageBox) {
  HWND found = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (found = FindDialog(processId, messageBox)) != nullptr; }, 10000))
      << (messageBox ? "no message box" : "no save dialog");
  return found;
}

HWND OpenSaveMapDialog(GlimpsoProcess& glimpso) {
  const HWND button = glimpso.Control("Button", "Save &map...");
  EXPECT_TRUE(button);
  PostMessageW(button, BM_CLICK, 0, 0);  // the dialog is modal: not sent, or this would wait
  const HWND dialog = WaitForDialog(glimpso.Process().Id(), false);
  if (!dialog) ADD_FAILURE() << "status: " << glimpso.StatusText();
  return dialog;
}

}  // namespace e2e
