#include "vcl/Image.h"

#include "vcl/BitmapGdi.h"

namespace vcl {

TImage::TImage(const Placement& at, bool autoSize) : autoSize_(autoSize) {
  CreateCustom(at, "TImage", WS_VISIBLE | SS_NOTIFY);
}

void TImage::SwapPicture(TBitmap& picture) {
  TBitmap previous;
  previous.TakeOver(picture_);
  picture_.TakeOver(picture);
  picture.TakeOver(previous);
  if (autoSize_)
    SetWindowPos(Handle(), nullptr, 0, 0, picture_.Width(), picture_.Height(), SWP_NOMOVE | SWP_NOZORDER);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::SetCentred(bool centred) {
  centred_ = centred;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TImage::Clear() {
  TBitmap none;
  SwapPicture(none);
}

LRESULT TImage::CustomProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      if (centred_) {
        RECT client;
        GetClientRect(Handle(), &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        PaintBitmap(dc, (client.right - picture_.Width()) / 2, (client.bottom - picture_.Height()) / 2,
                    picture_);
      } else {
        PaintBitmap(dc, 0, 0, picture_);
      }
      EndPaint(Handle(), &ps);
      return 0;
    }
    case WM_LBUTTONUP:
      if (OnClick) OnClick();
      return 0;
    case WM_LBUTTONDBLCLK:
      if (OnDblClick) OnDblClick();
      return 0;
  }
  return TCustomControl::CustomProc(msg, wParam, lParam);
}

}  // namespace vcl
