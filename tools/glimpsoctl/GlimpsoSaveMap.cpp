#include "glimpsoctl/GlimpsoSaveMap.h"

#include <commctrl.h>

#include <cctype>
#include <string>

#include "base/Exception.h"
#include "glimpsoctl/GlimpsoWindow.h"

namespace {

constexpr int kFileNameEdit = 0x480;   // edt1 of the common file dialogs
constexpr int kFileNameCombo = 0x47C;  // cmb13, which holds it in newer layouts
constexpr int kFileTypeCombo = 0x470;  // cmb1: "Save as type"
constexpr int kMessageBoxText = 0xFFFF;

LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 10000, &result);
  return static_cast<LRESULT>(result);
}

std::string WindowText(HWND window) {
  char text[4096];
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                           2000, &length))
    return {};
  return std::string(text, length < sizeof text ? length : 0);
}

HWND FileNameBox(HWND dialog) {
  if (const HWND edit = GetDlgItem(dialog, kFileNameEdit)) return edit;
  if (const HWND combo = GetDlgItem(dialog, kFileNameCombo))
    return reinterpret_cast<HWND>(SendTo(combo, CBEM_GETEDITCONTROL, 0, 0));
  return nullptr;
}

struct DialogSearch {
  DWORD processId;
  HWND found = nullptr;
};

BOOL CALLBACK MatchSaveDialog(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<DialogSearch*>(param);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (processId != search.processId || lstrcmpA(className, "#32770") != 0 || !IsWindowVisible(window) ||
      GetDlgItem(window, kMessageBoxText) || !FileNameBox(window))
    return TRUE;
  search.found = window;
  return FALSE;
}

template <typename Condition>
bool WaitUntil(Condition condition, ULONGLONG giveUpAt) {
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= giveUpAt) return false;
    Sleep(50);
  }
}

// The dialog's types in the order Glimpso lists them.
int FileTypeIndex(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".kml") return 0;
  if (extension == ".gpx") return 1;
  if (extension == ".kmz") return 2;
  throw vcl::Exception("glimpsoctl savemap: The name " + fileName + " ends in none of .kml, .gpx, .kmz");
}

}  // namespace

std::string SaveGlimpsoMap(const std::string& fileName, DWORD timeoutMs) {
  const int type = FileTypeIndex(fileName);
  const ULONGLONG giveUpAt = GetTickCount64() + timeoutMs;
  ShowGlimpsoPage(2);
  const HWND main = FindWindowA("TMain", nullptr);
  if (!main) throw vcl::Exception("glimpsoctl savemap: No window of class TMain");
  DWORD processId = 0;
  GetWindowThreadProcessId(main, &processId);
  const HWND status = GlimpsoControl(main, "msctls_statusbar32");
  const HWND button = GlimpsoControl(main, "Button", "Save &map...");
  // Posted: the dialog is modal, and a sent click would wait until it closes.
  PostMessageW(button, BM_CLICK, 0, 0);
  DialogSearch search{processId};
  if (!WaitUntil(
          [&] { return EnumWindows(MatchSaveDialog, reinterpret_cast<LPARAM>(&search)), search.found; },
          giveUpAt))
    throw vcl::Exception("glimpsoctl savemap: No save dialog came; status: " + WindowText(status));
  const HWND dialog = search.found;
  const HWND types = GetDlgItem(dialog, kFileTypeCombo);
  SendTo(types, CB_SETCURSEL, type, 0);
  SendTo(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
  // The whole name, extension included: Wine's dialog keeps the default extension otherwise.
  SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  std::string text;
  if (!WaitUntil(
          [&] {
            text = WindowText(status);
            return text.rfind("Map of ", 0) == 0 && text.find(fileName) != std::string::npos;
          },
          giveUpAt))
    throw vcl::Exception("glimpsoctl savemap: No map saved; status: " + text);
  return text;
}
