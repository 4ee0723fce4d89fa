#include "chainviewer/ChainViewerWindow.h"

#include <cstdio>

#include "common/ClipboardSession.h"
#include "pictures/TestPattern.h"
#include "vcl/BitmapGdi.h"
#include "vcl/Win32Error.h"

namespace {

constexpr UINT_PTR kLifetimeTimer = 1;

std::string Hex(const void* handle) {
  char text[32];
  std::snprintf(text, sizeof text, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(handle)));
  return text;
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

void RegisterViewerClass(WNDPROC windowProc) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = windowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = chainviewer::kClassName;
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw vcl::Win32Error("RegisterClassEx");
}

}  // namespace

ChainViewerWindow::ChainViewerWindow(ViewerLog& log, const std::string& title, bool readPixels, int stallMs)
    : log_(log), readPixels_(readPixels), stallMs_(stallMs) {
  RegisterViewerClass(&WindowProc);
  if (!CreateWindowExA(0, chainviewer::kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                       CW_USEDEFAULT, 240, 120, nullptr, nullptr, GetModuleHandleA(nullptr), this))
    throw vcl::Win32Error("CreateWindowEx");
  try {
    JoinChain();
  } catch (const vcl::Exception&) {
    DestroyWindow(hwnd_);
    throw;
  }
}

void ChainViewerWindow::JoinChain() {
  // The first WM_DRAWCLIPBOARD arrives inside this call, before next_ is known; it would go
  // nowhere anyway, since a new viewer is the first of the chain. A null result means
  // either "no other viewer" or failure, and the last error may come from that nested
  // notice: whether this window now heads the chain tells.
  next_ = nullptr;
  inChain_ = true;
  next_ = SetClipboardViewer(hwnd_);
  if (GetClipboardViewer() != hwnd_) {
    const DWORD error = GetLastError();
    inChain_ = false;
    next_ = nullptr;
    throw vcl::Win32Error("SetClipboardViewer", error);
  }
  log_.Line("joined next=" + Hex(next_));
}

ChainViewerWindow::~ChainViewerWindow() {
  if (IsWindow(hwnd_)) {
    LeaveChain();
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

LRESULT CALLBACK ChainViewerWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<ChainViewerWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    created->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* self = reinterpret_cast<ChainViewerWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  try {
    return self->OnMessage(message, wParam, lParam);
  } catch (const vcl::Exception& e) {
    self->log_.Line(std::string("error ") + e.what());
    return 0;
  }
}

LRESULT ChainViewerWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWCLIPBOARD:
      try {
        OnDrawClipboard();
      } catch (const vcl::Exception& e) {
        log_.Line(std::string("error ") + e.what());  // and the notice still goes on
      }
      if (stallMs_ > 0 && notices_ > 1) Sleep(static_cast<DWORD>(stallMs_));
      if (next_) SendMessageA(next_, WM_DRAWCLIPBOARD, wParam, lParam);
      return 0;
    case WM_CHANGECBCHAIN:
      OnChangeChain(reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_TIMER:
      if (wParam == kLifetimeTimer) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
      return 0;
    case chainviewer::kLeaveChainMessage:
      LeaveChain();
      return 1;
    case chainviewer::kJoinChainMessage:
      if (!inChain_) JoinChain();
      return 1;
    case WM_CLOSE:
      LeaveChain();
      DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

void ChainViewerWindow::OnDrawClipboard() {
  const int n = ++notices_;
  if (!IsClipboardFormatAvailable(CF_BITMAP)) {
    log_.Line("draw " + std::to_string(n) + " none");
    return;
  }
  std::string pixelsLine;
  {
    ClipboardSession session(hwnd_);
    const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) {
      log_.Line("draw " + std::to_string(n) + " bitmap unreadable");
      return;
    }
    log_.Line("draw " + std::to_string(n) + " bitmap " + SizeText(info.bmWidth, info.bmHeight));
    if (!readPixels_) return;
    const vcl::TBitmap pixels = vcl::CopyBitmapPixels(bitmap);
    LARGE_INTEGER done{};
    QueryPerformanceCounter(&done);
    char digest[16];
    std::snprintf(digest, sizeof digest, "%08x", static_cast<unsigned>(testsupport::PixelDigest(pixels)));
    pixelsLine = "pixels " + std::to_string(n) + " " + SizeText(pixels.Width(), pixels.Height()) + " " +
                 std::to_string(done.QuadPart) + " digest " + digest;
  }
  log_.Line(pixelsLine);
}

void ChainViewerWindow::OnChangeChain(HWND removed, HWND following) {
  if (removed == next_) {
    next_ = following;
    log_.Line("chain removed=" + Hex(removed) + " next=" + Hex(following) + " kept");
  } else {
    if (next_)
      SendMessageA(next_, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(removed),
                   reinterpret_cast<LPARAM>(following));
    log_.Line("chain removed=" + Hex(removed) + " next=" + Hex(following) + " passed");
  }
}

void ChainViewerWindow::CloseAfter(UINT ms) {
  if (!SetTimer(hwnd_, kLifetimeTimer, ms, nullptr)) throw vcl::Win32Error("SetTimer");
}

void ChainViewerWindow::LeaveChain() {
  if (!inChain_) return;
  inChain_ = false;
  ChangeClipboardChain(hwnd_, next_);
  log_.Line("left");
}
