#include "vcl/Form.h"

#include <algorithm>

#include "vcl/Application.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace vcl {

TForm::TForm(const FormDesign& design) : keyPreview_(design.keyPreview) {
  LOGFONTW lf{};
  lf.lfHeight = -Scale(design.fontPixels);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, ToWide(design.fontFace).c_str(), LF_FACESIZE);
  font_.reset(CreateFontIndirectW(&lf));

  RECT r{0, 0, Scale(design.clientWidth), Scale(design.clientHeight)};
  AdjustWindowRectEx(&r, design.style, FALSE, WS_EX_CONTROLPARENT);
  const int width = r.right - r.left, height = r.bottom - r.top;
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  if (design.centred) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    x = work.left + std::max(0L, (work.right - work.left - width) / 2);
    y = work.top + std::max(0L, (work.bottom - work.top - height) / 2);
  }
  CreateWindowOfClass(design.className, design.style, WS_EX_CONTROLPARENT, design.caption, x, y, width,
                      height, nullptr, GetSysColorBrush(COLOR_BTNFACE));
}

TForm::~TForm() {
  DestroyHandle();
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

void TForm::Close() {
  const bool isMain = Application().MainForm() == this;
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
        Application().Terminate();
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
    case WM_SYSCOMMAND:
      // The minimise box minimises the application, so that its listeners hear of it.
      if ((wParam & 0xFFF0) == SC_MINIMIZE && Application().MainForm() == this) {
        Application().Minimize();
        return 0;
      }
      break;
  }
  return TWindow::WndProc(msg, wParam, lParam);
}

}  // namespace vcl
