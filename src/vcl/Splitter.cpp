#include "vcl/Splitter.h"

#include <windowsx.h>

namespace vcl {

TSplitter::TSplitter(const Placement& at) {
  CreateCustom(at, "TSplitter", WS_VISIBLE);
}

LRESULT TSplitter::CustomProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32644)));  // the west-east arrows
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      RECT r;
      GetClientRect(Handle(), &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &r, BDR_RAISEDINNER, BF_LEFT | BF_RIGHT);
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      grip_ = GET_X_LPARAM(lParam);
      dragging_ = true;
      SetCapture(Handle());
      return 0;
    case WM_MOUSEMOVE:
      if (dragging_ && OnMoved) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(Handle(), GetParent(Handle()), &p, 1);
        OnMoved(p.x - grip_);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        dragging_ = false;
        if (msg == WM_LBUTTONUP) ReleaseCapture();
      }
      return 0;
  }
  return TCustomControl::CustomProc(msg, wParam, lParam);
}

}  // namespace vcl
