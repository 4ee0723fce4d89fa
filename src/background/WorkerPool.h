// WorkerPool: a fixed set of threads that share out the parts of one job, and the program's pool
// for JPEG coding.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The threads start with the first Run and then wait for more work; the destructor ends and
// joins them. The thread that calls Run takes part, so a pool of one thread starts none.
class WorkerPool {
 public:
  explicit WorkerPool(int threads);  // counting the caller of Run; at least 1
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Threads() const { return threads_; }

  // Runs part(0) to part(parts - 1), each once, spread over the threads, and returns when all
  // have ended. When parts throw, the others still run and the first exception is raised here.
  // One job at a time: while another thread's job has the pool, the caller runs its parts
  // itself, one after the other, and never waits for that job.
  void Run(int parts, const std::function<void(int)>& part);

  // Ends the threads and joins them, after the job that has the pool now; the next Run starts
  // them again.
  void EndThreads();

 private:
  void StartWorkers();
  void Work();
  void EndWorkers();
  void TakeParts(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable workToDo_;
  std::condition_variable jobDone_;
  std::uint64_t job_ = 0;  // counts the jobs handed out, so that a worker sees each one once
  bool ending_ = false;
  const std::function<void(int)>* part_ = nullptr;
  int parts_ = 0;
  int nextPart_ = 0;
  int partsRunning_ = 0;  // parts taken and not yet ended
  std::exception_ptr failure_;
  std::mutex runMutex_;
  const int threads_;
  std::vector<std::thread> workers_;
};

// The pool for JPEG coding: one thread per logical processor, at most 16, started at first use
// and kept for later pictures. Any thread may use it: the window thread's captures and the
// decodes in the background.
WorkerPool& CodingWorkers();

// Ends the threads of the coding pool and joins them, for the end of a Windows session (after
// which the process may be ended without destructors). The next use starts them again.
void EndCodingWorkers();

// Sets the coding pool's number of threads, 0 for one per logical processor; for tests and
// benchmarks that compare the paths, while no coding runs.
void SetCodingThreads(int threads);
