#include "capture/ScreenGrab.h"

#include <cstring>

#include "vcl/BitmapGdi.h"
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

vcl::TBitmap GrabScreen(const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  vcl::TBitmap picture(width, height, vcl::TPixelFormat::pf24bit);
  if (picture.Empty()) return picture;
  // Drawn into a DIB section of the picture's own layout (24 bits, top-down, rows padded to four
  // bytes), so the pixels need one plain copy and no conversion.
  vcl::ScreenDc screen;
  BITMAPINFO header = vcl::DibHeader(picture);
  void* bits = nullptr;
  vcl::UniqueBitmap section(CreateDIBSection(screen.get(), &header, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section || !bits) throw vcl::Win32Error("GrabScreen: CreateDIBSection");
  {
    vcl::UniqueDc dc(CreateCompatibleDC(screen.get()));
    if (!dc) throw vcl::Win32Error("GrabScreen: CreateCompatibleDC");
    vcl::SelectGuard select(dc.get(), section.get());
    if (!BitBlt(dc.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY | CAPTUREBLT))
      throw vcl::Win32Error("GrabScreen: BitBlt");
  }
  GdiFlush();  // the section's bits are complete only once GDI has drawn
  std::memcpy(picture.ScanLine(0), bits, picture.RowBytes() * static_cast<std::size_t>(height));
  return picture;
}
