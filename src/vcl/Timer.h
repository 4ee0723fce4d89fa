#pragma once

#include "vcl/Control.h"

namespace vcl {

// A message-loop timer: OnTimer runs on the GUI thread every Interval milliseconds while enabled.
class TTimer {
 public:
  explicit TTimer(unsigned interval);
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return id_ != 0; }
  void SetEnabled(bool enabled);
  // Starts the interval again from now.
  void Restart();

  TNotifyEvent OnTimer;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
  unsigned interval_;
  UINT_PTR id_ = 0;
};

}  // namespace vcl
