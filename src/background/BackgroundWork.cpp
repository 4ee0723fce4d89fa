#include "background/BackgroundWork.h"

#include <utility>

#include "background/BackgroundWorks.h"

BackgroundWork::BackgroundWork(Ready ready, CapturePausing pausing, BackgroundWorks& works)
    : ready_(std::move(ready)), pausing_(pausing), works_(works) {
  works_.Add(*this);
}

BackgroundWork::~BackgroundWork() {
  Cancel();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  works_.Remove(*this);
}

bool BackgroundWork::End(std::chrono::milliseconds bound) {
  Cancel();
  std::unique_lock<std::mutex> lock(mutex_);
  ending_ = true;
  changed_.notify_all();
  if (!thread_.joinable()) return true;
  if (!changed_.wait_for(lock, bound, [this] { return ended_; })) return false;
  lock.unlock();
  thread_.join();
  return true;
}

void BackgroundWork::Start(Work work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ending_) return;
    cancel_ = true;  // the work that runs, if any
    pending_ = Pending{work, ++generation_};
    busy_ = true;
    result_.reset();
  }
  changed_.notify_all();
  latest_ = std::move(work);
  interrupted_ = false;
  if (thread_.joinable()) return;
  try {
    thread_ = std::thread([this] { Serve(); });
  } catch (...) {
    Cancel();
    throw;
  }
}

// The working thread: each work asked for, once the one before has stopped.
void BackgroundWork::Serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || pending_; });
    if (ending_) break;
    Pending next = std::move(*pending_);
    pending_.reset();
    cancel_ = false;
    running_ = true;
    runningGeneration_ = next.generation;
    lock.unlock();
    Result result;
    try {
      result.outcome = next.work(cancel_);
    } catch (...) {
      result.error = std::current_exception();
    }
    next.work = nullptr;  // what the work holds goes with it, not with the next one
    lock.lock();
    running_ = false;
    const bool newest = !cancel_ && next.generation == generation_;
    if (newest) result_ = std::move(result);
    changed_.notify_all();
    if (newest && ready_) {
      lock.unlock();
      ready_();
      lock.lock();
    }
  }
  ended_ = true;
  changed_.notify_all();
}

void BackgroundWork::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_ = true;
    pending_.reset();
    busy_ = false;
    result_.reset();
  }
  changed_.notify_all();
  latest_ = nullptr;
  interrupted_ = false;
}

bool BackgroundWork::Busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return busy_;
}

bool BackgroundWork::Take(std::unique_ptr<Outcome>& outcome) {
  std::optional<Result> result;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!result_) return false;
    result.swap(result_);
    busy_ = false;
  }
  if (result->error) std::rethrow_exception(result->error);
  outcome = std::move(result->outcome);
  return true;
}

bool BackgroundWork::Wait(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return result_.has_value() || !busy_; });
}

void BackgroundWork::Interrupt() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (pausing_ != CapturePausing::Pauses || !busy_ || result_) return;
  cancel_ = true;
  pending_.reset();
  interrupted_ = true;
}

void BackgroundWork::Resume() {
  if (!interrupted_) return;
  Work work = latest_;
  Start(std::move(work));
}
