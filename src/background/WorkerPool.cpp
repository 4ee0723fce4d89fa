#include "background/WorkerPool.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

WorkerPool::WorkerPool(int threads) : threads_(std::max(threads, 1)) {}

WorkerPool::~WorkerPool() {
  EndWorkers();
}

void WorkerPool::StartWorkers() {
  try {
    while (static_cast<int>(workers_.size()) + 1 < threads_) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    EndWorkers();  // the caller does the work alone this time
  }
}

void WorkerPool::EndWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  workToDo_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  ending_ = false;
}

void WorkerPool::EndThreads() {
  std::lock_guard<std::mutex> oneRun(runMutex_);
  EndWorkers();
}

void WorkerPool::Run(int parts, const std::function<void(int)>& part) {
  std::unique_lock<std::mutex> oneRun(runMutex_, std::try_to_lock);
  if (!oneRun.owns_lock()) {  // busy with another caller's job
    std::exception_ptr failure;
    for (int i = 0; i < parts; ++i) {
      try {
        part(i);
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    if (failure) std::rethrow_exception(failure);
    return;
  }
  if (workers_.empty() && parts > 1) StartWorkers();
  std::unique_lock<std::mutex> lock(mutex_);
  part_ = &part;
  parts_ = parts;
  nextPart_ = 0;
  failure_ = nullptr;
  ++job_;
  lock.unlock();
  workToDo_.notify_all();
  lock.lock();
  TakeParts(lock);
  jobDone_.wait(lock, [this] { return nextPart_ >= parts_ && partsRunning_ == 0; });
  part_ = nullptr;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkerPool::Work() {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workToDo_.wait(lock, [&] { return ending_ || job_ != seen; });
    if (ending_) return;
    seen = job_;
    TakeParts(lock);
  }
}

// Takes parts of the current job until none is left; called and returning with the lock held.
void WorkerPool::TakeParts(std::unique_lock<std::mutex>& lock) {
  while (nextPart_ < parts_) {
    const int index = nextPart_++;
    ++partsRunning_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      (*part_)(index);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    if (--partsRunning_ == 0 && nextPart_ >= parts_) jobDone_.notify_all();
  }
}

namespace {

struct CodingPool {
  std::mutex mutex;
  int threads = 0;  // 0: one per logical processor
  std::unique_ptr<WorkerPool> pool;
};

CodingPool& Coding() {
  static CodingPool coding;
  return coding;
}

constexpr int kMostCodingThreads = 16;

}  // namespace

WorkerPool& CodingWorkers() {
  CodingPool& coding = Coding();
  std::lock_guard<std::mutex> lock(coding.mutex);
  if (!coding.pool) {
    int threads = coding.threads;
    if (threads <= 0)
      threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostCodingThreads);
    coding.pool = std::make_unique<WorkerPool>(threads);
  }
  return *coding.pool;
}

void EndCodingWorkers() {
  CodingPool& coding = Coding();
  std::lock_guard<std::mutex> lock(coding.mutex);
  if (coding.pool) coding.pool->EndThreads();  // a decode in the background may still hold it
}

void SetCodingThreads(int threads) {
  CodingPool& coding = Coding();
  std::lock_guard<std::mutex> lock(coding.mutex);
  coding.pool.reset();
  coding.threads = threads;
}
