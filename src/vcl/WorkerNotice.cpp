#include "vcl/WorkerNotice.h"

namespace vcl {

namespace {

constexpr UINT kNotice = WM_APP;

}  // namespace

TWorkerNotice::TWorkerNotice() {
  CreateWindowOfClass("TWorkerNotice", 0, 0, "", 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

std::function<void()> TWorkerNotice::Poster() const {
  return [window = Handle()] { PostMessageW(window, kNotice, 0, 0); };
}

LRESULT TWorkerNotice::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kNotice) {
    if (OnNotice) OnNotice();
    return 0;
  }
  return TWindow::WndProc(msg, wParam, lParam);
}

}  // namespace vcl
