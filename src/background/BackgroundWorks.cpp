#include "background/BackgroundWorks.h"

#include <algorithm>

#include "background/BackgroundWork.h"

void BackgroundWorks::Add(BackgroundWork& work) {
  works_.push_back(&work);
}

void BackgroundWorks::Remove(BackgroundWork& work) {
  std::erase(works_, &work);
}

bool BackgroundWorks::End(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (BackgroundWork* work : works_) work->Cancel();  // all told first, then waited for
  bool ended = true;
  for (BackgroundWork* work : works_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    ended = work->End(std::max(left, std::chrono::milliseconds(0))) && ended;
  }
  return ended;
}

void BackgroundWorks::Pause() {
  if (pauses_++ > 0) return;
  for (BackgroundWork* work : works_) work->Interrupt();
}

void BackgroundWorks::Resume() {
  if (--pauses_ > 0) return;
  for (BackgroundWork* work : std::vector<BackgroundWork*>(works_)) {
    try {
      work->Resume();
    } catch (...) {  // no thread to be had: that picture is not shown, as after a Cancel
    }
  }
}

BackgroundWorks& ProgramWorks() {
  static BackgroundWorks works;
  return works;
}

DecodePause::DecodePause(BackgroundWorks& works) : works_(works) {
  works_.Pause();
}

DecodePause::~DecodePause() {
  works_.Resume();
}
