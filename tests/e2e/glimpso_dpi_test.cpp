// Glimpso.exe end to end at other DPIs: the window and its settings page laid out at 144 DPI
// as at 96, with no control over another and no text cut off, from the start and after a move
// to a monitor of another DPI.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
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
// The page of the given tab, shown.
HWND ShowPage(HWND main, int tab) {
  HWND tabs = nullptr;
  for (const Child& c : VisibleChildren(main))
    if (c.className == "SysTabControl32") tabs = c.window;
  if (!tabs) return nullptr;
  DWORD_PTR result = 0;
  SendMessageTimeoutW(tabs, TCM_SETCURFOCUS, tab, 0, SMTO_NORMAL, 10000, &result);
  for (const Child& c : VisibleChildren(main))
    if (c.className == "TTabSheet") return c.window;
  return nullptr;
}

RECT InParent(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void ExpectSettingsLaidOut(HWND main, int dpi) {
  const HWND sheet = ShowPage(main, 1);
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

// Bytes at one address in both this process and another: a pointer in a message sent there
// means the same whether or not the system copies what it points to.
class SameAddress {
 public:
  SameAddress(HANDLE process, std::size_t size) : process_(process) {
    for (int attempt = 0; attempt < 16 && !local_; ++attempt) {
      remote_ = VirtualAllocEx(process, nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
      if (!remote_) return;
      local_ = VirtualAlloc(remote_, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
      if (!local_) VirtualFreeEx(process, remote_, 0, MEM_RELEASE);
    }
  }
  ~SameAddress() {
    if (local_) VirtualFree(local_, 0, MEM_RELEASE);
    if (local_) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
  }
  void* Get() const { return local_; }
  bool Write(const void* bytes, std::size_t size) const {
    std::memcpy(local_, bytes, size);
    return WriteProcessMemory(process_, remote_, bytes, size, nullptr) != FALSE;
  }
  bool Read(void* bytes, std::size_t size) const {
    return ReadProcessMemory(process_, remote_, bytes, size, nullptr) != FALSE;
  }

 private:
  HANDLE process_;
  void* remote_ = nullptr;
  void* local_ = nullptr;
};

// The text the status bar shows, shortened or not (its window text is always the whole text).
std::wstring ShownStatusText(HANDLE process, HWND status) {
  constexpr std::size_t kUnits = 1024;
  SameAddress buffer(process, kUnits * sizeof(wchar_t));
  if (!buffer.Get()) return L"(no buffer)";
  const LRESULT length = LOWORD(SendTo(status, SB_GETTEXTLENGTHW, 0));
  if (static_cast<std::size_t>(length) >= kUnits) return L"(too long)";
  SendTo(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(buffer.Get()));
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  buffer.Read(text.data(), text.size() * sizeof(wchar_t));
  return text;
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

// As Windows sends it when the window moves to a monitor of 144 DPI: the new DPI in wParam, the
// suggested rectangle in lParam. The window takes the rectangle, its pages are laid out again at
// the new DPI and the status bar shortens its text for the new font and width.
TEST_F(DpiTest, AMoveToAMonitorOfAnotherDpiLaysTheWindowOutAgain) {
  SetLogPixels(96);
  GlimpsoProcess glimpso;
  const HWND main = glimpso.MainWindow();
  RECT before;
  GetWindowRect(main, &before);
  const RECT suggested{before.left + 10, before.top + 10,
                       before.left + 10 + (before.right - before.left) * 3 / 2,
                       before.top + 10 + (before.bottom - before.top) * 3 / 2};
  SameAddress rect(glimpso.Process().Handle(), sizeof suggested);
  ASSERT_TRUE(rect.Get() && rect.Write(&suggested, sizeof suggested));
  SendTo(main, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(rect.Get()));

  RECT after;
  GetWindowRect(main, &after);
  EXPECT_EQ(after.left, suggested.left);
  EXPECT_EQ(after.top, suggested.top);
  EXPECT_EQ(after.right - after.left, suggested.right - suggested.left);
  EXPECT_EQ(after.bottom - after.top, suggested.bottom - suggested.top);
  ExpectSettingsLaidOut(main, 144);

  // "All snaps": the list at its placed width, the button at its placed size and margins below it.
  const HWND sheet = ShowPage(main, 2);
  ASSERT_TRUE(sheet);
  RECT page;
  GetClientRect(sheet, &page);
  const RECT list = InParent(glimpso.Control("ListBox", ""));
  const RECT button = InParent(glimpso.Control("Button", "Save &map..."));
  EXPECT_EQ(list.right - list.left, MulDiv(263, 144, 96));
  EXPECT_EQ(button.left, MulDiv(4, 144, 96));
  EXPECT_EQ(button.right - button.left, MulDiv(110, 144, 96));
  EXPECT_EQ(button.bottom - button.top, MulDiv(26, 144, 96));
  EXPECT_EQ(page.bottom - button.bottom, MulDiv(4, 144, 96));
  EXPECT_EQ(button.top - list.bottom, MulDiv(4, 144, 96));

  // Narrower at the same DPI: the status text no longer fits and is shortened in the middle to
  // what the new font leaves room for.
  ShowPage(main, 0);
  const HWND status = glimpso.Control("msctls_statusbar32", "");
  const std::string whole = glimpso.StatusText();
  const RECT narrow{after.left, after.top, after.left + 360, after.bottom};
  ASSERT_TRUE(rect.Write(&narrow, sizeof narrow));
  SendTo(main, 0x02E0, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(rect.Get()));
  const std::wstring shown = ShownStatusText(glimpso.Process().Handle(), status);
  EXPECT_EQ(glimpso.StatusText(), whole);
  EXPECT_LT(shown.size(), vcl::ToWide(whole).size());
  EXPECT_NE(shown.find(L"..."), std::wstring::npos) << vcl::FromWide(shown);
  RECT bar;
  GetClientRect(status, &bar);
  EXPECT_LE(TextWidth(vcl::FromWide(shown), 144), bar.right - MulDiv(17, 144, 96));
  EXPECT_EQ(glimpso.Unload(), 0u);
}
