#include "vcl/Timer.h"

#include <map>

#include "vcl/Guarded.h"

namespace vcl {

namespace {

// The running timers by their system id: a thread timer's callback gets only the id.
std::map<UINT_PTR, TTimer*>& RunningTimers() {
  static std::map<UINT_PTR, TTimer*> timers;
  return timers;
}

}  // namespace

TTimer::TTimer(unsigned interval) : interval_(interval) {}

TTimer::~TTimer() {
  SetEnabled(false);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  if (enabled) {
    id_ = SetTimer(nullptr, 0, interval_, &TTimer::Tick);
    if (id_) RunningTimers()[id_] = this;
  } else {
    KillTimer(nullptr, id_);
    RunningTimers().erase(id_);
    id_ = 0;
  }
}

void TTimer::Restart() {
  SetEnabled(false);
  SetEnabled(true);
}

void CALLBACK TTimer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = RunningTimers().find(id);
  if (found == RunningTimers().end()) return;
  TTimer* timer = found->second;
  Guarded([timer] {
    if (timer->OnTimer) timer->OnTimer();
  });
}

}  // namespace vcl
