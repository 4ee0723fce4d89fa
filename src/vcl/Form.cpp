#include "vcl/Form.h"

#include <algorithm>

#include "vcl/Control.h"
#include "vcl/Dpi.h"
#include "vcl/Rect.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace vcl {

namespace {

// Sent when a window moves to a monitor of another DPI (Windows 8.1 and later).
constexpr UINT kDpiChangedMessage = 0x02E0;

}  // namespace

TForm::TForm(const FormDesign& design)
    : fontFace_(design.fontFace),
      fontPixels_(design.fontPixels),
      dpi_(WindowDpi(nullptr)),
      keyPreview_(design.keyPreview) {
  // Made at the system's DPI, then placed at its own, which it has only once it exists.
  CreateWindowOfClass(design.className, design.style, WS_EX_CONTROLPARENT, design.caption, CW_USEDEFAULT,
                      CW_USEDEFAULT, 0, 0, nullptr, GetSysColorBrush(COLOR_BTNFACE));
  if (design.centred) Place(design);
  dpi_ = WindowDpi(Handle());
  Place(design);
  MakeFont();
}

void TForm::Place(const FormDesign& design) {
  const RECT r =
      WindowRectForClient(ScaleToDpi(design.clientWidth, dpi_), ScaleToDpi(design.clientHeight, dpi_),
                          design.style, WS_EX_CONTROLPARENT, dpi_);
  const int width = Width(r), height = Height(r);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE;
  int x = 0, y = 0;
  if (design.centred) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    x = work.left + std::max(0, (Width(work) - width) / 2);
    y = work.top + std::max(0, (Height(work) - height) / 2);
    flags &= ~SWP_NOMOVE;
  }
  SetWindowPos(Handle(), nullptr, x, y, width, height, flags);
}

TForm::~TForm() {
  DestroyHandle();
}

void TForm::MakeFont() {
  LOGFONTW lf{};
  lf.lfHeight = -ScaleToDpi(fontPixels_, dpi_);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, ToWide(fontFace_).c_str(), LF_FACESIZE);
  font_.reset(CreateFontIndirectW(&lf));
}

BOOL CALLBACK TForm::ApplyDpiToChild(HWND child, LPARAM self) {
  const auto* form = reinterpret_cast<const TForm*>(self);
  if (auto* control = ObjectFromHandle<TControl>(child)) control->ApplyDpi(form->dpi_);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(form->font_.get()), FALSE);
  return TRUE;
}

void TForm::ApplyDpi(int dpi, const RECT& suggested) {
  const int oldDpi = dpi_;
  dpi_ = dpi;
  UniqueFont oldFont = std::move(font_);
  MakeFont();
  EnumChildWindows(Handle(), &TForm::ApplyDpiToChild, reinterpret_cast<LPARAM>(this));
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, Width(suggested), Height(suggested),
               SWP_NOZORDER | SWP_NOACTIVATE);
  DpiChanged(oldDpi);
  Resized();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TForm::SetCaption(const std::string& caption) {
  SetWindowTextW(Handle(), ToWide(caption).c_str());
}

std::string TForm::Caption() const {
  return WindowText(Handle());
}

void TForm::Hide() {
  ShowWindow(Handle(), SW_HIDE);
}

void TForm::FocusControl(HWND control) {
  if (!control || !IsChild(Handle(), control)) return;
  focused_ = control;
  if (GetActiveWindow() == Handle()) SetFocus(control);
}

void TForm::RestoreFocus() {
  HWND control = focused_;
  // Never a control that cannot take it now, as one on a hidden page.
  if (!control || !IsChild(Handle(), control) || !IsWindowVisible(control) || !IsWindowEnabled(control))
    control = GetNextDlgTabItem(Handle(), nullptr, FALSE);
  // A form without a Tab stop (a viewer that takes the keys itself) keeps the focus.
  const bool canTake = control && control != Handle() && IsChild(Handle(), control) &&
                       (control == focused_ || (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP));
  if (canTake) SetFocus(control);
}

void TForm::Close() {
  const bool isMain = IsMain();
  TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
  if (OnClose) OnClose(action);
  switch (action) {
    case TCloseAction::caNone:
      return;
    case TCloseAction::caMinimize:
      ShowWindow(Handle(), SW_MINIMIZE);
      return;
    case TCloseAction::caHide:
    case TCloseAction::caFree:
      if (isMain)
        owner_->Terminate();
      else
        Hide();
      return;
  }
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_.get());
    case WM_CLOSE:
      Close();
      return 0;
    case WM_SIZE:
      Resized();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) focused_ = focus;
      }
      break;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_NEXTDLGCTL:
      // Only the form of a handle given (lParam TRUE): the next and previous controls are the
      // dialog manager's, which IsDialogMessage already runs.
      if (LOWORD(lParam)) FocusControl(reinterpret_cast<HWND>(wParam));
      return 0;
    case kDpiChangedMessage:
      if (lParam) ApplyDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SYSCOMMAND:
      // The minimise box minimises the application, so that its listeners hear of it.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && IsMain()) {
        owner_->Minimize();
        return 0;
      }
      break;
  }
  return TWindow::WndProc(msg, wParam, lParam);
}

}  // namespace vcl
