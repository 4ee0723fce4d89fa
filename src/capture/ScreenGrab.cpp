#include "capture/ScreenGrab.h"

#include "vcl/Clipboard.h"
#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

void PutScreenOnClipboard(HWND owner) {
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  vcl::ScreenDc screen;
  vcl::UniqueBitmap picture(CreateCompatibleBitmap(screen.get(), width, height));
  if (!picture) throw vcl::Win32Error("PutScreenOnClipboard: CreateCompatibleBitmap");
  {
    vcl::UniqueDc dc(CreateCompatibleDC(screen.get()));
    vcl::SelectGuard select(dc.get(), picture.get());
    if (!BitBlt(dc.get(), 0, 0, width, height, screen.get(), x, y, SRCCOPY | CAPTUREBLT))
      throw vcl::Win32Error("PutScreenOnClipboard: BitBlt");
  }
  vcl::TClipboardLock clipboard(owner);
  if (!clipboard.IsOpen()) throw vcl::Win32Error("PutScreenOnClipboard: OpenClipboard");
  EmptyClipboard();
  if (!SetClipboardData(CF_BITMAP, picture.get()))
    throw vcl::Win32Error("PutScreenOnClipboard: SetClipboardData");
  picture.release();  // the clipboard owns it now
}
