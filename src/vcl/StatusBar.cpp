#include "vcl/StatusBar.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "base/MiddleEllipsis.h"
#include "vcl/Dpi.h"
#include "vcl/Guarded.h"
#include "vcl/Handles.h"
#include "vcl/Rect.h"
#include "vcl/WideText.h"

namespace vcl {

TStatusBar::TStatusBar(HWND parent) {
  Create(Placement{parent, 0, 0, 0, 0}, STATUSCLASSNAMEA, WS_VISIBLE | SBARS_SIZEGRIP, 0, "");
  int right = -1;
  SendMessageW(Handle(), SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&right));
  SetWindowSubclass(Handle(), &TStatusBar::SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void TStatusBar::SetPanelText(const std::string& text) {
  text_ = text;
  ShowPanelText();
}

void TStatusBar::Resize() {
  SendMessageW(Handle(), WM_SIZE, 0, 0);
  ShowPanelText();
}

void TStatusBar::ShowPanelText() {
  // The room for text: the panel less its margins and the size grip.
  RECT panel{};
  SendMessageW(Handle(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&panel));
  int borders[3] = {};
  SendMessageW(Handle(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  const int dpi = WindowDpi(Handle());
  const int room =
      Width(panel) - 2 * borders[0] - 2 * SystemMetric(SM_CXEDGE, dpi) -
      (GetWindowLongW(Handle(), GWL_STYLE) & SBARS_SIZEGRIP ? SystemMetric(SM_CXVSCROLL, dpi) : 0);

  std::string shown = text_;
  if (HDC dc = GetDC(Handle())) {
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    shown = MiddleEllipsis(text_, std::max(0, room), [dc](std::string_view text) {
      const std::wstring wide = ToWide(std::string(text));
      SIZE size{};
      GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
      return static_cast<int>(size.cx);
    });
    if (old) SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
  }
  SendMessageW(Handle(), SB_SETTEXTW, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(ToWide(shown).c_str()));
  // The tooltip is made only for the first text that needs it.
  if (shown != text_ || hinted_) SetHint(shown == text_ ? std::string() : text_);
  hinted_ = hinted_ || shown != text_;
}

LRESULT CALLBACK TStatusBar::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data) {
  auto* self = reinterpret_cast<TStatusBar*>(data);
  return Guarded([&]() -> LRESULT {
    switch (msg) {
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(ToWide(self->text_).size());
      case WM_GETTEXT: {
        // The whole text, not the one shortened to fit, for whoever reads the bar.
        if (wParam == 0 || !lParam) return 0;
        const std::wstring whole = ToWide(self->text_);
        const std::size_t count = std::min<std::size_t>(whole.size(), wParam - 1);
        std::memcpy(reinterpret_cast<wchar_t*>(lParam), whole.data(), count * sizeof(wchar_t));
        reinterpret_cast<wchar_t*>(lParam)[count] = L'\0';
        return static_cast<LRESULT>(count);
      }
      case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &TStatusBar::SubclassProc, 1);
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
  });
}

}  // namespace vcl
