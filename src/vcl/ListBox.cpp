#include "vcl/ListBox.h"

#include "vcl/Dpi.h"
#include "vcl/Guarded.h"
#include "vcl/WideText.h"

namespace vcl {

TListBox::TListBox(const Placement& at, int itemHeight) : itemHeight_(itemHeight) {
  Create(at, "LISTBOX",
         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT |
             LBS_WANTKEYBOARDINPUT,
         WS_EX_CLIENTEDGE, "");
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, ScaleToDpi(itemHeight, WindowDpi(at.parent)));
}

void TListBox::ApplyDpi(int dpi) {
  TControl::ApplyDpi(dpi);
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, ScaleToDpi(itemHeight_, dpi));
}

void TListBox::SetItems(const std::vector<std::string>& items) {
  const UnwatchedScope unwatched(*this);
  SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
  SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
  std::size_t bytes = 0;
  for (const std::string& item : items) bytes += (item.size() + 1) * sizeof(wchar_t);
  SendMessageW(Handle(), LB_INITSTORAGE, items.size(), static_cast<LPARAM>(bytes));
  for (const std::string& item : items)
    SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
  SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Handle(), nullptr, TRUE);
}

int TListBox::Count() const {
  return static_cast<int>(SendMessageW(Handle(), LB_GETCOUNT, 0, 0));
}

std::string TListBox::Item(int index) const {
  const LRESULT length = SendMessageW(Handle(), LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(Handle(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
  return FromWide(text);
}

int TListBox::ItemIndex() const {
  if (Count() == 0) return -1;
  return static_cast<int>(SendMessageW(Handle(), LB_GETCARETINDEX, 0, 0));
}

void TListBox::SetItemIndex(int index) {
  SendMessageW(Handle(), LB_SETSEL, FALSE, -1);
  SendMessageW(Handle(), LB_SETSEL, TRUE, index);
  SendMessageW(Handle(), LB_SETCARETINDEX, index, FALSE);
}

std::vector<int> TListBox::SelectedIndices() const {
  const LRESULT count = SendMessageW(Handle(), LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return {};
  std::vector<int> selected(static_cast<std::size_t>(count));
  const LRESULT got =
      SendMessageW(Handle(), LB_GETSELITEMS, selected.size(), reinterpret_cast<LPARAM>(selected.data()));
  selected.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
  return selected;
}

void TListBox::Command(WORD code) {
  if (code == LBN_SELCHANGE && OnClick) OnClick();
  if (code == LBN_DBLCLK && OnDblClick) OnDblClick();
}

// The list asks its parent about each key it is to act on (LBS_WANTKEYBOARDINPUT): -2 consumes
// the key, -1 lets the list act as usual. This needs no subclass, which under Wine would cost
// some 0.2 ms for every message to the list, 2 s to fill it with 10,000 names.
bool TListBox::Reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (msg != WM_VKEYTOITEM) return TControl::Reflected(msg, wParam, lParam, result);
  WORD key = LOWORD(wParam);
  const bool consumed = OnKeyDown && Guarded(
                                         [&] {
                                           OnKeyDown(key);
                                           return key == 0;
                                         },
                                         true);
  result = consumed ? -2 : -1;
  return true;
}

}  // namespace vcl
