#pragma once

#include <windows.h>

#include <functional>

#include "vcl/Control.h"
#include "vcl/Window.h"

namespace vcl {

// How a worker thread tells the window thread that it has something for it: a hidden
// message-only window of the window thread, to which Poster posts a message; OnNotice then runs
// there, from the message loop, through the exception barrier like any window event.
class TWorkerNotice : public TWindow {
 public:
  TWorkerNotice();

  // For any thread: posts the notice. It holds only the window's handle, so it never reaches
  // this object, and a notice posted after the window has gone is lost, not misdelivered.
  std::function<void()> Poster() const;

  TNotifyEvent OnNotice;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace vcl
