#include "forms/ImgViewerForm.h"

#include <algorithm>

#include "vcl/Rect.h"

TImgViewer* ImgViewer = nullptr;

namespace {

using vcl::Height;
using vcl::Width;

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;  // no minimise or maximise box
constexpr int kLineStep = 40;                                      // pixels per arrow or wheel line

RECT WorkAreaNear(HWND window) {
  MONITORINFO monitor{sizeof monitor, {}, {}, 0};
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

}  // namespace

TImgViewer::TImgViewer()
    : vcl::TForm({.className = "TImgViewer",
                  .caption = "Actual size image - click to close",
                  .clientWidth = 320,
                  .clientHeight = 240,
                  .style = kStyle,
                  .centred = false}) {
  Img.OnClick = [this] {
    if (pressed_) ImgClick();
  };
  OnClose = [this](vcl::TCloseAction&) { decode_.Cancel(); };
}

TImgViewer::~TImgViewer() {
  if (ImgViewer == this) ImgViewer = nullptr;
}

void TImgViewer::ImgClick() {
  Close();
}

void TImgViewer::FormClick() {
  Close();
}

void TImgViewer::ShowFile(const std::string& path, HWND centreOver) {
  Img.SetHint(path + " (click to close)");
  decodingPath_ = path;
  centreOver_ = centreOver;
  decode_.Start(FullSizeDecode(path));
}

void TImgViewer::PictureDecoded() {
  vcl::TBitmap picture;
  if (!decode_.Take(picture)) return;
  Img.SwapPicture(picture);
  SetCaption("Actual size image - " + decodingPath_ + " (click to close)");
  FitToPicture(centreOver_);
  pressed_ = false;
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
}

// Sizes the window to the picture, or to the work area with scroll bars where the picture is
// larger, and places it.
void TImgViewer::FitToPicture(HWND centreOver) {
  const HWND anchor = !placed_ && centreOver && IsWindow(centreOver) ? centreOver : Handle();
  const RECT work = WorkAreaNear(anchor);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, kStyle, FALSE, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
  const int roomWidth = Width(work) - Width(frame), roomHeight = Height(work) - Height(frame);
  const int pictureWidth = Img.Picture().Width(), pictureHeight = Img.Picture().Height();
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);

  // Each bar takes room from the other direction, which may then need its bar too.
  bool horizontal = pictureWidth > roomWidth, vertical = pictureHeight > roomHeight;
  for (int round = 0; round < 2; ++round) {
    vertical = pictureHeight > roomHeight - (horizontal ? barHeight : 0);
    horizontal = pictureWidth > roomWidth - (vertical ? barWidth : 0);
  }
  const int viewWidth = std::min(pictureWidth, roomWidth - (vertical ? barWidth : 0));
  const int viewHeight = std::min(pictureHeight, roomHeight - (horizontal ? barHeight : 0));
  const int width = Width(frame) + viewWidth + (vertical ? barWidth : 0);
  const int height = Height(frame) + viewHeight + (horizontal ? barHeight : 0);

  int left, top;
  if (!placed_) {
    RECT over = work;
    if (anchor == centreOver) GetWindowRect(centreOver, &over);
    left = std::max(0L, over.left + (Width(over) - width) / 2);
    top = std::max(0L, over.top + (Height(over) - height) / 2);
    placed_ = true;
  } else {
    RECT now{};
    GetWindowRect(Handle(), &now);
    left = now.left;
    top = now.top;
  }
  // Not cut off by the work area's right or bottom edge, nor by its left or top edge.
  left = std::max<int>(work.left, std::min<int>(left, work.right - width));
  top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));

  ShowScrollBar(Handle(), SB_HORZ, horizontal);
  ShowScrollBar(Handle(), SB_VERT, vertical);
  SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame was measured at the system's DPI; on a monitor of another DPI it differs: the
  // client area is set right by its difference, so that one picture pixel stays one screen pixel.
  RECT client{};
  GetClientRect(Handle(), &client);
  if (Width(client) != viewWidth || Height(client) != viewHeight) {
    const int fixedWidth = width + viewWidth - Width(client),
              fixedHeight = height + viewHeight - Height(client);
    left = std::max<int>(work.left, std::min<int>(left, work.right - fixedWidth));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - fixedHeight));
    SetWindowPos(Handle(), nullptr, left, top, fixedWidth, fixedHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  info.nMax = pictureWidth - 1;
  info.nPage = static_cast<UINT>(viewWidth);
  if (horizontal) SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
  info.nMax = pictureHeight - 1;
  info.nPage = static_cast<UINT>(viewHeight);
  if (vertical) SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
  scrollX_ = scrollY_ = -1;  // the picture is new: place it whatever the old position
  ScrollTo(0, 0);
}

void TImgViewer::ScrollTo(int x, int y) {
  RECT view{};
  GetClientRect(Handle(), &view);
  x = std::clamp(x, 0, std::max(0, Img.Picture().Width() - Width(view)));
  y = std::clamp(y, 0, std::max(0, Img.Picture().Height() - Height(view)));
  if (x == scrollX_ && y == scrollY_) return;
  scrollX_ = x;
  scrollY_ = y;
  const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, x, 0};
  if (style & WS_HSCROLL) SetScrollInfo(Handle(), SB_HORZ, &info, TRUE);
  info.nPos = y;
  if (style & WS_VSCROLL) SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
  SetWindowPos(Img.Handle(), nullptr, -x, -y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TImgViewer::Scroll(int bar, WORD request) {
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(Handle(), bar, &info);
  int position = info.nPos;
  switch (request) {
    case SB_LINEUP:
      position -= kLineStep;
      break;
    case SB_LINEDOWN:
      position += kLineStep;
      break;
    case SB_PAGEUP:
      position -= static_cast<int>(info.nPage);
      break;
    case SB_PAGEDOWN:
      position += static_cast<int>(info.nPage);
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    default:
      return;
  }
  if (bar == SB_HORZ)
    ScrollTo(position, scrollY_);
  else
    ScrollTo(scrollX_, position);
}

void TImgViewer::ScrollByWheel(int bar, short delta) {
  UINT lines = 3;
  SystemParametersInfoW(bar == SB_HORZ ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const int step = static_cast<int>(std::min<UINT>(lines, 100)) * kLineStep * delta / WHEEL_DELTA;
  if (bar == SB_HORZ)
    ScrollTo(scrollX_ + step, scrollY_);
  else
    ScrollTo(scrollX_, scrollY_ - step);  // a forward turn moves the picture down
}

bool TImgViewer::ScrollByKey(WPARAM key) {
  struct KeyScroll {
    WPARAM key;
    int bar;
    WORD request;
  };
  static constexpr KeyScroll kKeys[] = {{VK_LEFT, SB_HORZ, SB_LINEUP},  {VK_RIGHT, SB_HORZ, SB_LINEDOWN},
                                        {VK_UP, SB_VERT, SB_LINEUP},    {VK_DOWN, SB_VERT, SB_LINEDOWN},
                                        {VK_PRIOR, SB_VERT, SB_PAGEUP}, {VK_NEXT, SB_VERT, SB_PAGEDOWN},
                                        {VK_END, SB_VERT, SB_BOTTOM}};
  if (key == VK_HOME) {  // back to the top left corner
    ScrollTo(0, 0);
    return true;
  }
  for (const KeyScroll& entry : kKeys) {
    if (entry.key != key) continue;
    Scroll(entry.bar, entry.request);
    return true;
  }
  return false;
}

void TImgViewer::DpiChanged(int /*oldDpi*/) {
  // Windows suggests the window scaled to the new DPI; the picture stays at one screen pixel
  // per picture pixel, fitted to the work area of the new monitor, where it was scrolled to.
  if (Img.Picture().Empty()) return;
  const int x = scrollX_, y = scrollY_;
  FitToPicture(nullptr);
  ScrollTo(x, y);
}

LRESULT TImgViewer::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE:
      // The arrow keys scroll here: the message loop's dialog handling would take them for
      // moving between controls, of which the viewer has none.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      pressed_ = true;
      return 0;
    case WM_PARENTNOTIFY:
      if (LOWORD(wParam) == WM_LBUTTONDOWN) pressed_ = true;
      return 0;
    case WM_LBUTTONUP:
      if (pressed_) FormClick();
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lParam == 0) {  // the window's own bars
        Scroll(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      ScrollByWheel((GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) ? SB_HORZ : SB_VERT,
                    GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_MOUSEHWHEEL:
      ScrollByWheel(SB_HORZ, GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_KEYDOWN:
      if (ScrollByKey(wParam)) return 0;
      break;
  }
  return vcl::TForm::WndProc(msg, wParam, lParam);
}
