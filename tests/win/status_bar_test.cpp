// The status bar shortens a text wider than itself in the middle, keeps the whole text for
// whoever reads the bar, and shows more again when it grows.

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "vcl/Form.h"
#include "vcl/StatusBar.h"
#include "vcl/WideText.h"
#include "vcl/Window.h"

namespace {

class StatusForm : public vcl::TForm {
 public:
  StatusForm()
      : vcl::TForm(
            {.className = "TStatusTestForm", .caption = "Status", .clientWidth = 450, .clientHeight = 80}) {
    Status.Resize();
  }
  vcl::TStatusBar Status{Handle()};

 protected:
  void Resized() override { Status.Resize(); }
};

// The text the bar draws in its panel.
std::string Shown(const vcl::TStatusBar& bar) {
  const auto length = LOWORD(SendMessageW(bar.Handle(), SB_GETTEXTLENGTHW, 0, 0));
  std::wstring text(length + 1u, L'\0');
  SendMessageW(bar.Handle(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return vcl::FromWide(text);
}

void SetClientWidth(HWND window, int width) {
  RECT client, frame;
  GetClientRect(window, &client);
  GetWindowRect(window, &frame);
  SetWindowPos(window, nullptr, 0, 0, width + (frame.right - frame.left) - client.right,
               frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

TEST(StatusBar, ALongPathIsShortenedBeforeItsNameAndTheWholeTextStaysReadable) {
  StatusForm form;
  const std::string name = "Demo-2026-dec-16-001.jpg";
  const std::string text = "Filename copied to clipboard: \"C:\\users\\pat\\Pictures\\Glimpso\\flights\\" +
                           std::string(40, 'x') + "\\" + name + "\"";
  form.Status.SetPanelText(text);

  const std::string shown = Shown(form.Status);
  EXPECT_NE(shown, text);
  EXPECT_EQ(shown.rfind("Filename copied", 0), 0u) << shown;
  EXPECT_NE(shown.find("...\\" + name + "\""), std::string::npos) << shown;
  EXPECT_EQ(vcl::WindowText(form.Status.Handle()), text);  // WM_GETTEXT: the whole text
  EXPECT_EQ(form.Status.PanelText(), text);

  // Wide enough again: the whole text.
  SetClientWidth(form.Handle(), 1200);
  EXPECT_EQ(Shown(form.Status), text);
  // Narrow: shortened anew for the width.
  SetClientWidth(form.Handle(), 250);
  const std::string narrow = Shown(form.Status);
  EXPECT_LT(narrow.size(), shown.size());
  EXPECT_NE(narrow.find("..."), std::string::npos) << narrow;
}

TEST(StatusBar, AShortTextIsShownAsItIs) {
  StatusForm form;
  form.Status.SetPanelText("Copied: \"C:\\a.jpg\"");
  EXPECT_EQ(Shown(form.Status), "Copied: \"C:\\a.jpg\"");
  form.Status.SetPanelText("");
  EXPECT_EQ(Shown(form.Status), "");
  EXPECT_EQ(vcl::WindowText(form.Status.Handle()), "");
}
