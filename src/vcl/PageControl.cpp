#include "vcl/PageControl.h"

#include <commctrl.h>

#include "vcl/Rect.h"
#include "vcl/WideText.h"
#include "vcl/Window.h"

namespace vcl {

TTabSheet::TTabSheet(HWND pageControl, const std::string& caption) : caption_(caption) {
  CreateCustom(Placement{pageControl, 0, 0, 0, 0}, "TTabSheet", WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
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

TPageControl::TPageControl(const Placement& at) {
  Create(at, WC_TABCONTROLA, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, "");
}

TTabSheet& TPageControl::AddPage(const std::string& caption) {
  pages_.push_back(std::make_unique<TTabSheet>(Handle(), caption));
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

void TPageControl::LayoutPages() {
  RECT r;
  GetClientRect(Handle(), &r);
  SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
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
  result = 0;
  return true;
}

}  // namespace vcl
