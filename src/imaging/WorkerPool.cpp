#include "imaging/WorkerPool.h"

#include <algorithm>
#include <memory>
#include <utility>

WorkerPool::WorkerPool(int threads) {
  const int workers = std::max(threads, 1) - 1;
  workers_.reserve(static_cast<std::size_t>(workers));
  try {
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  } catch (...) {
    EndWorkers();  // those started so far
    throw;
  }
}

WorkerPool::~WorkerPool() {
  EndWorkers();
}

void WorkerPool::EndWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  workToDo_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void WorkerPool::Run(int parts, const std::function<void(int)>& part) {
  std::lock_guard<std::mutex> oneRun(runMutex_);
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
  if (!coding.pool) {
    int threads = coding.threads;
    if (threads <= 0)
      threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostCodingThreads);
    coding.pool = std::make_unique<WorkerPool>(threads);
  }
  return *coding.pool;
}

void EndCodingWorkers() {
  Coding().pool.reset();
}

void SetCodingThreads(int threads) {
  CodingPool& coding = Coding();
  coding.pool.reset();
  coding.threads = threads;
}
