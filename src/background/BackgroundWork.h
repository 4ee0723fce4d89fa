// BackgroundWork: work that reads files done off the window thread, so that the thread that
// takes the captures never waits for a file, however long the file makes the work.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class BackgroundWorks;

// Whether captures stop the work while they run (a decode: it starts again after) or leave it
// alone (work that would otherwise start again from its first file).
enum class CapturePausing { Pauses, GoesOn };

// The machinery, whatever the work gives back: one work at a time, the newest asked for, on one
// thread of its own, started at the first Start and joined by the destructor. A newer Start, a
// Cancel or (for work that captures pause) a DecodePause abandons the work that runs: its flag
// tells it to stop and its result is dropped. The newer work starts once the abandoned one has
// stopped, so one BackgroundWork never holds more than one work's memory; of several started
// meanwhile only the newest runs. The owner calls every member on its window thread; the
// working thread touches nothing of the owner but the Ready callback, which only posts a notice,
// and the owner then Takes the result on its own thread.
class BackgroundWork {
 public:
  // What a work gives back, behind a holder of its own type (BackgroundTask's).
  struct Outcome {
    virtual ~Outcome() = default;
  };
  // Does the work; it should end soon after the flag is set. Its errors are raised again by Take.
  using Work = std::function<std::unique_ptr<Outcome>(const std::atomic<bool>& cancel)>;
  // Called on the working thread when the newest work's result is ready to Take: it posts a
  // notice to the window thread and does nothing else.
  using Ready = std::function<void()>;

  BackgroundWork(Ready ready, CapturePausing pausing, BackgroundWorks& works);
  // Tells the work to stop and joins the thread.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Starts the work; the one running is abandoned, and never waited for.
  void Start(Work work);
  // Abandons the work running, if any: nothing is ready until the next Start.
  void Cancel();
  // A work started and neither taken nor abandoned.
  bool Busy() const;
  // The newest work's result, once: true with its outcome, the work's error raised again, or
  // false while there is none (not yet ready, or abandoned).
  bool Take(std::unique_ptr<Outcome>& outcome);
  // Waits until Take has something or nothing is asked for; false after the time-out. For tests.
  bool Wait(std::chrono::milliseconds timeout) const;

  // Tells the work to stop and waits for its thread to end, at most `bound`; true when it has
  // ended (and is joined). For the end of a Windows session, which waits for no one: a thread
  // still in a work then goes on until the process ends, and this object must not be destroyed.
  bool End(std::chrono::milliseconds bound);

 private:
  friend class BackgroundWorks;
  struct Pending {
    Work work;
    std::uint64_t generation;
  };
  struct Result {
    std::unique_ptr<Outcome> outcome;
    std::exception_ptr error;
  };
  void Serve();
  // A pause stops the work that runs (not one whose result is in) and starts it again after.
  void Interrupt();
  void Resume();

  const Ready ready_;
  const CapturePausing pausing_;
  BackgroundWorks& works_;
  Work latest_;  // the newest work, to start again after a pause; window thread only
  bool interrupted_ = false;
  mutable std::mutex mutex_;  // over the members below, which the working thread reaches
  mutable std::condition_variable changed_;
  std::optional<Pending> pending_;    // asked for, not yet begun
  std::atomic<bool> cancel_ = false;  // of the work that runs
  bool running_ = false;
  std::uint64_t runningGeneration_ = 0;
  std::uint64_t generation_ = 0;  // of the newest work; an older one's result is stale
  bool busy_ = false;
  bool ending_ = false;
  bool ended_ = false;  // the thread has left Serve
  std::optional<Result> result_;
  std::thread thread_;
};

// BackgroundWork for a work that gives back a Value (movable).
template <typename Value>
class BackgroundTask {
 public:
  using Work = std::function<Value(const std::atomic<bool>& cancel)>;
  using Ready = BackgroundWork::Ready;

  BackgroundTask(Ready ready, CapturePausing pausing, BackgroundWorks& works)
      : work_(std::move(ready), pausing, works) {}

  void Start(Work work) {
    work_.Start([work = std::move(work)](const std::atomic<bool>& cancel) -> std::unique_ptr<Outcome> {
      return std::make_unique<Held>(work(cancel));
    });
  }
  void Cancel() { work_.Cancel(); }
  bool Busy() const { return work_.Busy(); }
  bool Take(Value& value) {
    std::unique_ptr<Outcome> outcome;
    if (!work_.Take(outcome)) return false;
    value = std::move(static_cast<Held&>(*outcome).value);
    return true;
  }
  bool Wait(std::chrono::milliseconds timeout) const { return work_.Wait(timeout); }
  bool End(std::chrono::milliseconds bound) { return work_.End(bound); }

 private:
  using Outcome = BackgroundWork::Outcome;
  struct Held : Outcome {
    explicit Held(Value v) : value(std::move(v)) {}
    Value value;
  };
  BackgroundWork work_;
};
