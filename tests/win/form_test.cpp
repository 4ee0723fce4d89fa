// A form moved to a monitor of another DPI takes the suggested rectangle and places its
// controls and font again at the new DPI.

#include <windows.h>

#include <gtest/gtest.h>

#include "vcl/Control.h"
#include "vcl/Form.h"

namespace {

class DpiForm : public vcl::TForm {
 public:
  DpiForm()
      : vcl::TForm({.className = "TDpiTestForm", .caption = "DPI", .clientWidth = 300, .clientHeight = 200}) {
  }
  vcl::TLabel Label{{Handle(), 10, 20, 100, 20}, "Label"};
  vcl::TCheckBox Check{{Handle(), 10, 50, 200, 22}, "Check"};
  int changedFrom = 0;
  int resized = 0;

 protected:
  void DpiChanged(int oldDpi) override { changedFrom = oldDpi; }
  void Resized() override { ++resized; }
};

RECT InParent(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int FontHeight(HWND window) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

}  // namespace

TEST(FormDpi, DpiChangedPlacesControlsAndFontAtTheNewDpi) {
  DpiForm form;
  const int dpi = form.Dpi();
  const int newDpi = dpi * 3 / 2;
  RECT before;
  GetWindowRect(form.Handle(), &before);
  const RECT suggested{before.left + 5, before.top + 7, before.left + 5 + 450, before.top + 7 + 330};
  SendMessageW(form.Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(newDpi, newDpi),
               reinterpret_cast<LPARAM>(&suggested));

  RECT after;
  GetWindowRect(form.Handle(), &after);
  EXPECT_EQ(after.left, suggested.left);
  EXPECT_EQ(after.right - after.left, 450);
  EXPECT_EQ(after.bottom - after.top, 330);
  EXPECT_EQ(form.Dpi(), newDpi);
  EXPECT_EQ(form.changedFrom, dpi);
  EXPECT_GT(form.resized, 0);

  const RECT check = InParent(form.Check.Handle());
  EXPECT_EQ(check.left, MulDiv(10, newDpi, 96));
  EXPECT_EQ(check.top, MulDiv(50, newDpi, 96));
  EXPECT_EQ(check.right - check.left, MulDiv(200, newDpi, 96));
  EXPECT_EQ(FontHeight(form.Check.Handle()), -MulDiv(16, newDpi, 96));
  EXPECT_EQ(FontHeight(form.Label.Handle()), -MulDiv(16, newDpi, 96));
}
