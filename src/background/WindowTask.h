// WindowTask: a BackgroundTask whose results are announced on the window thread.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "background/BackgroundWork.h"
#include "background/BackgroundWorks.h"
#include "vcl/WorkerNotice.h"

// Owns both the working thread and the notice it posts to, so that the thread always ends
// before the notice's window goes, whatever its owner's members are. onReady runs on the window
// thread, from the message loop, when a result is ready to Take. Window thread only.
template <typename Value>
class WindowTask {
 public:
  using Work = typename BackgroundTask<Value>::Work;

  WindowTask(std::function<void()> onReady, CapturePausing pausing, BackgroundWorks& works = ProgramWorks())
      : task_(notice_.Poster(), pausing, works) {
    notice_.OnNotice = std::move(onReady);
  }

  void Start(Work work) { task_.Start(std::move(work)); }
  void Cancel() { task_.Cancel(); }
  bool Busy() const { return task_.Busy(); }
  bool Take(Value& value) { return task_.Take(value); }
  // Abandons the work and waits for its thread, at most `bound`: BackgroundTask::End.
  bool End(std::chrono::milliseconds bound) { return task_.End(bound); }
  const BackgroundTask<Value>& Task() const { return task_; }  // for tests, to Wait

 private:
  vcl::TWorkerNotice notice_;  // built before the task and so destroyed after it
  BackgroundTask<Value> task_;
};
