#include "vcl/PageControl.h"

#include <commctrl.h>

#include "vcl/Rect.h"
#include "vcl/WideText.h"

namespace vcl {

TTabSheet::TTabSheet(HWND parent, const std::string& caption) : caption_(caption) {
  CreateCustom(Placement{parent, 0, 0, 0, 0}, "TTabSheet", WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

LRESULT TTabSheet::CustomProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ReflectToControl(msg, wParam, lParam, result)) return result;
  if (msg == WM_GETFONT) return SendMessageW(GetParent(Handle()), WM_GETFONT, 0, 0);
  if (msg == WM_SIZE && OnResize) OnResize();
  if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
    // Labels and check boxes share the page's background.
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return TCustomControl::CustomProc(msg, wParam, lParam);
}

int PageStepForKey(WORD key, bool ctrl, bool shift, bool alt) {
  if (!ctrl || alt) return 0;
  switch (key) {
    case VK_TAB:
      return shift ? -1 : 1;
    case VK_NEXT:
      return shift ? 0 : 1;
    case VK_PRIOR:
      return shift ? 0 : -1;
  }
  return 0;
}

TPageControl::TPageControl(const Placement& at) {
  // The strip clips the pages that lie over it: they are its siblings.
  Create(at, WC_TABCONTROLA, WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, "");
}

TTabSheet& TPageControl::AddPage(const std::string& caption) {
  pages_.push_back(std::make_unique<TTabSheet>(GetParent(Handle()), caption));
  // Below its pages, so that they take the clicks and paint over it, and after their controls in
  // the Tab order.
  SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  std::wstring tabText = ToWide(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = tabText.data();
  SendMessageW(Handle(), TCM_INSERTITEMW, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
  LayoutPages();
  ShowSelected();
  return *pages_.back();
}

void TPageControl::SetActivePage(TTabSheet& page) {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].get() == &page) SendMessageW(Handle(), TCM_SETCURSEL, i, 0);
  ShowSelected();
  FocusFirstControl(page);
}

bool TPageControl::SwitchPageByKey(WORD key, bool ctrl, bool shift, bool alt) {
  const int step = PageStepForKey(key, ctrl, shift, alt);
  if (step == 0 || pages_.empty()) return false;
  const int count = static_cast<int>(pages_.size());
  const int current = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
  SetActivePage(*pages_[static_cast<std::size_t>(((current < 0 ? 0 : current) + step + count) % count)]);
  return true;
}

void TPageControl::FocusFirstControl(TTabSheet& page) {
  HWND first = GetNextDlgTabItem(page.Handle(), nullptr, FALSE);
  if (!first || !IsChild(page.Handle(), first)) return;
  // The form gives the focus now if it is active, else keeps it for its next activation.
  SendMessageW(GetAncestor(Handle(), GA_ROOT), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
}

TTabSheet* TPageControl::ActivePage() const {
  LRESULT selected = SendMessageW(Handle(), TCM_GETCURSEL, 0, 0);
  if (selected < 0 || static_cast<std::size_t>(selected) >= pages_.size()) return nullptr;
  return pages_[selected].get();
}

void TPageControl::FillParent(int bottomMargin) {
  RECT client;
  GetClientRect(GetParent(Handle()), &client);
  MoveWindow(Handle(), 0, 0, client.right, std::max(0L, client.bottom - bottomMargin), TRUE);
  LayoutPages();
}

// The pages over the strip's display area, in the parent's coordinates.
void TPageControl::LayoutPages() {
  RECT r;
  GetClientRect(Handle(), &r);
  SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  MapWindowPoints(Handle(), GetParent(Handle()), reinterpret_cast<POINT*>(&r), 2);
  for (auto& page : pages_) MoveWindow(page->Handle(), r.left, r.top, Width(r), Height(r), TRUE);
}

void TPageControl::ShowSelected() {
  TTabSheet* active = ActivePage();
  for (auto& page : pages_) {
    if (page.get() == active || !page->Visible()) continue;
    page->SetVisible(false);
    if (page->OnHide) page->OnHide();
  }
  if (active && !active->Visible()) {
    active->SetVisible(true);
    if (active->OnShow) active->OnShow();
  }
}

bool TPageControl::Reflected(UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
  if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != TCN_SELCHANGE) return false;
  ShowSelected();
  // Arrow keys on the focused strip leave the focus there, as in a property sheet.
  const bool arrowOnStrip = GetFocus() == Handle() && GetKeyState(VK_LBUTTON) >= 0;
  if (TTabSheet* active = ActivePage(); active && !arrowOnStrip) FocusFirstControl(*active);
  result = 0;
  return true;
}

}  // namespace vcl
