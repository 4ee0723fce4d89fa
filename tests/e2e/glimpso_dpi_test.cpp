// Glimpso.exe end to end at other DPIs: the window and its settings page laid out at 144 DPI
// as at 96, with no control over another and no text cut off.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support/DesktopWindows.h"
#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/TestFiles.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

using namespace e2e;

namespace {

const char kDesktopKey[] = "Control Panel\\Desktop";

// The screen's DPI for the programs started from now on.
void SetLogPixels(DWORD dpi) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  RegCloseKey(key);
}

void ForgetLogPixels() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, "LogPixels");
  RegCloseKey(key);
}

struct Child {
  HWND window;
  std::string className;
  std::string text;
  RECT rect;
};

// A named callback, not a lambda: on i686 an enumeration callback is stdcall, which a lambda's
// conversion does not give.
BOOL CALLBACK AddVisibleChild(HWND window, LPARAM children) {
  if (!IsWindowVisible(window)) return TRUE;
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  Child child{window, className, WindowText(window), {}};
  GetWindowRect(window, &child.rect);
  reinterpret_cast<std::vector<Child>*>(children)->push_back(child);
  return TRUE;
}

std::vector<Child> VisibleChildren(HWND parent) {
  std::vector<Child> children;
  EnumChildWindows(parent, &AddVisibleChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// The width a text needs in the form's font (Arial, 16 px at 96 DPI) at the given DPI.
int TextWidth(std::string text, int dpi) {
  std::erase(text, '&');
  vcl::UniqueDc dc(CreateCompatibleDC(nullptr));
  vcl::UniqueFont font(
      CreateFontW(-MulDiv(16, dpi, 96), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
  vcl::SelectGuard select(dc.get(), font.get());
  const std::wstring wide = vcl::ToWide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx;
}

// The settings page at the given DPI: every control inside the page, none over another, every
// label, check box and button wide enough for its text.
void ExpectSettingsLaidOut(HWND main, int dpi) {
  DWORD_PTR result = 0;
  const std::vector<Child> top = VisibleChildren(main);
  HWND tabs = nullptr;
  for (const Child& c : top)
    if (c.className == "SysTabControl32") tabs = c.window;
  ASSERT_TRUE(tabs);
  SendMessageTimeoutW(tabs, TCM_SETCURFOCUS, 1, 0, SMTO_NORMAL, 10000, &result);
  HWND sheet = nullptr;
  for (const Child& c : VisibleChildren(tabs))
    if (c.className == "TTabSheet") sheet = c.window;
  ASSERT_TRUE(sheet);
  RECT page;
  GetWindowRect(sheet, &page);
  const std::vector<Child> controls = VisibleChildren(sheet);
  ASSERT_GE(controls.size(), 20u);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Child& c = controls[i];
    SCOPED_TRACE(c.className + " \"" + c.text + "\"");
    EXPECT_TRUE(c.rect.left >= page.left && c.rect.top >= page.top && c.rect.right <= page.right &&
                c.rect.bottom <= page.bottom)
        << "outside the page";
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      RECT overlap;
      EXPECT_FALSE(IntersectRect(&overlap, &c.rect, &controls[j].rect))
          << "overlaps " << controls[j].className << " \"" << controls[j].text << "\"";
    }
    const int width = c.rect.right - c.rect.left;
    const LONG style = GetWindowLongW(c.window, GWL_STYLE);
    if (c.className == "Static" && !c.text.empty()) EXPECT_LE(TextWidth(c.text, dpi), width);
    if (c.className == "Button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX)
      EXPECT_LE(TextWidth(c.text, dpi) + MulDiv(20, dpi, 96), width);
    if (c.className == "Button" && (style & BS_TYPEMASK) == BS_PUSHBUTTON)
      EXPECT_LE(TextWidth(c.text, dpi) + MulDiv(8, dpi, 96), width);
  }
}

class DpiTest : public ::testing::Test {
 protected:
  void SetUp() override { PresetQuietSettings(folder.Path(), "Dpi"); }
  void TearDown() override {
    ForgetLogPixels();
    GlimpsoRegistry::Clear();
  }
  TempFolder folder;
};

}  // namespace

TEST_F(DpiTest, SettingsPageAt96And144Dpi) {
  for (int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    SetLogPixels(static_cast<DWORD>(dpi));
    GlimpsoProcess glimpso;
    RECT client;
    GetClientRect(glimpso.MainWindow(), &client);
    EXPECT_EQ(client.right, MulDiv(609, dpi, 96));
    ExpectSettingsLaidOut(glimpso.MainWindow(), dpi);
    EXPECT_EQ(glimpso.Unload(), 0u);
  }
}
