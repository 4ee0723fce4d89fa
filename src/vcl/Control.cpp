#include "vcl/Control.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>

#include "vcl/Dpi.h"
#include "vcl/Guarded.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace vcl {

namespace {
// The first layout of the tooltip record, which every comctl32 accepts; it ends with the text
// pointer, so its size follows the pointer size. (TTTOOLINFOW_V1_SIZE computes the same, but
// not as a constant expression.)
constexpr UINT kToolInfoV1Size = offsetof(TTTOOLINFOW, lpszText) + sizeof(LPWSTR);
static_assert(kToolInfoV1Size == (sizeof(void*) == 8 ? 56 : 40),
              "TTTOOLINFOW first layout: 40 bytes, 56 on x64");
}  // namespace

RECT PlacedRect(const Placement& at, int dpi) {
  const int left = ScaleToDpi(at.left, dpi), top = ScaleToDpi(at.top, dpi);
  return {left, top, left + ScaleToDpi(at.width, dpi), top + ScaleToDpi(at.height, dpi)};
}

TControl::~TControl() {
  // The tooltip belongs to the top-level window, not to the control: it goes with the control.
  tooltip_.reset();
}

void TControl::Create(const Placement& at, const char* windowClass, DWORD style, DWORD exStyle,
                      const std::string& text) {
  const RECT r = PlacedRect(at, WindowDpi(at.parent));
  HWND hwnd = CreateWindowExW(exStyle, ToWide(windowClass).c_str(), ToWide(text).c_str(), WS_CHILD | style,
                              r.left, r.top, r.right - r.left, r.bottom - r.top, at.parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) throw Win32Error(std::string("CreateWindow ") + windowClass);
  Own(hwnd);
  placement_ = at;
  SendMessageW(hwnd, WM_SETFONT, SendMessageW(at.parent, WM_GETFONT, 0, 0), FALSE);
}

void TControl::ApplyDpi(int dpi) {
  const RECT r = PlacedRect(placement_, dpi);
  const UINT keepSize = placement_.width == 0 && placement_.height == 0 ? SWP_NOSIZE : 0;
  SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE | keepSize);
}

void TControl::SetText(const std::string& text) {
  SetWindowTextW(Handle(), ToWide(text).c_str());
}

std::string TControl::Text() const {
  return WindowText(Handle());
}

void TControl::SetVisible(bool visible) {
  ShowWindow(Handle(), visible ? SW_SHOW : SW_HIDE);
}

bool TControl::Visible() const {
  return (GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetHint(const std::string& hint) {
  if (!tooltip_) {
    tooltip_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, GetAncestor(Handle(), GA_ROOT), nullptr,
                                   GetModuleHandleW(nullptr), nullptr));
    if (!tooltip_) return;  // a missing tooltip is no reason to fail
    SendMessageW(tooltip_.get(), TTM_SETMAXTIPWIDTH, 0, ScaleToDpi(400, WindowDpi(Handle())));
  }
  std::wstring text = ToWide(hint);
  TTTOOLINFOW tool{};
  tool.cbSize = kToolInfoV1Size;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(Handle());
  tool.uId = reinterpret_cast<UINT_PTR>(Handle());
  tool.lpszText = text.data();
  SendMessageW(tooltip_.get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool TControl::Reflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
  if (msg != WM_COMMAND) return false;
  Command(HIWORD(wParam));
  result = 0;
  return true;
}

bool ReflectToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND:
      child = reinterpret_cast<HWND>(lParam);
      break;
    case WM_NOTIFY:
      child = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_VKEYTOITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      child = reinterpret_cast<HWND>(lParam);
      break;
    default:
      return false;
  }
  auto* control = ObjectFromHandle<TControl>(child);
  return control && control->Reflected(msg, wParam, lParam, result);
}

// --- TLabel

TLabel::TLabel(const Placement& at, const std::string& caption) {
  Create(at, "STATIC", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, caption);
}

// --- TButton

TButton::TButton(const Placement& at, const std::string& caption) {
  Create(at, "BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, caption);
}

void TButton::Click() {
  if (OnClick) OnClick();
}

void TButton::Command(WORD code) {
  if (code == BN_CLICKED) Click();
}

// --- TCheckBox

TCheckBox::TCheckBox(const Placement& at, const std::string& caption) {
  Create(at, "BUTTON", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, caption);
}

bool TCheckBox::Checked() const {
  return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::Command(WORD code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

void TCheckBox::SetChecked(bool checked) {
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// --- TEdit

TEdit::TEdit(const Placement& at, DWORD style) {
  Create(at, "EDIT", WS_VISIBLE | WS_TABSTOP | style, WS_EX_CLIENTEDGE, "");
  SetWindowSubclass(Handle(), &TEdit::SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void TEdit::Command(WORD code) {
  if (code == EN_CHANGE && OnChange) OnChange();
}

LRESULT CALLBACK TEdit::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
  auto* self = reinterpret_cast<TEdit*>(data);
  return Guarded([&]() -> LRESULT {
    switch (msg) {
      case WM_GETDLGCODE:
        // Enter reaches OnKeyPress instead of being taken by the dialog navigation.
        if (self->OnKeyPress && lParam && reinterpret_cast<MSG*>(lParam)->message == WM_KEYDOWN &&
            reinterpret_cast<MSG*>(lParam)->wParam == VK_RETURN)
          return DefSubclassProc(hwnd, msg, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
      case WM_CHAR:
        // The handlers judge ASCII characters; any other passes as typed.
        if (self->OnKeyPress && wParam < 0x80) {
          char key = static_cast<char>(wParam);
          self->OnKeyPress(key);
          if (key == 0) return 0;
          wParam = static_cast<unsigned char>(key);
        }
        break;
      case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &TEdit::SubclassProc, 1);
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
  });
}

// --- TMemo

TMemo::TMemo(const Placement& at) : TEdit(at, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL) {}

void TMemo::SetLines(const std::initializer_list<const char*>& lines) {
  std::string text;
  for (const char* line : lines) {
    text += line;
    text += "\r\n";
  }
  SetText(text);
}

// --- TComboBox

TComboBox::TComboBox(const Placement& at) {
  Placement dropped = at;
  dropped.height = at.height * 8;  // room for the dropped list
  Create(dropped, "COMBOBOX", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, "");
}

void TComboBox::Clear() {
  SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
}

void TComboBox::Add(const std::string& item) {
  SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
}

int TComboBox::ItemIndex() const {
  return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int index) {
  SendMessageW(Handle(), CB_SETCURSEL, index, 0);
  if (OnChange) OnChange();
}

void TComboBox::Command(WORD code) {
  if (code == CBN_SELCHANGE && OnChange) OnChange();
}

// --- TScrollBar

TScrollBar::TScrollBar(const Placement& at, int min, int max, int smallChange, int largeChange)
    : min_(min), max_(max), smallChange_(smallChange), largeChange_(largeChange), position_(min) {
  Create(at, "SCROLLBAR", WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 0, "");
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS | SIF_PAGE, min_, max_, 0, position_, 0};
  SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

void TScrollBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  position_ = position;
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, position_, 0};
  SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
  if (OnChange) OnChange();
}

bool TScrollBar::Reflected(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
  if (msg != WM_HSCROLL) return false;
  result = 0;
  switch (LOWORD(wParam)) {
    case SB_LINELEFT:
      SetPosition(position_ - smallChange_);
      break;
    case SB_LINERIGHT:
      SetPosition(position_ + smallChange_);
      break;
    case SB_PAGELEFT:
      SetPosition(position_ - largeChange_);
      break;
    case SB_PAGERIGHT:
      SetPosition(position_ + largeChange_);
      break;
    case SB_LEFT:
      SetPosition(min_);
      break;
    case SB_RIGHT:
      SetPosition(max_);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(Handle(), SB_CTL, &info);
      SetPosition(info.nTrackPos);
      break;
    }
  }
  return true;
}

}  // namespace vcl
