// BackgroundDecode: pictures decoded off the window thread, so that the thread that takes the
// captures never waits for a file, however long the file makes its decode; BackgroundWork, the
// same for other work that reads files.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Bitmap.h"

// The machinery, whatever the work gives back: one work at a time, the newest asked for; each
// runs on a thread of its own, owned and joined here. A newer Start, a Cancel or (for work that
// captures pause) a DecodePause abandons the work that runs: its flag tells it to stop and its
// result is dropped, whenever it comes. The owner calls every member on its window thread; the
// working threads touch nothing of the owner but the Ready callback, which only posts a notice,
// and the owner then Takes the result on its own thread.
class BackgroundWork {
 public:
  // What a work gives back, behind a holder of its own type (BackgroundTask's).
  struct Outcome {
    virtual ~Outcome() = default;
  };
  // Does the work; it should end soon after the flag is set. Its errors are raised again by Take.
  using Work = std::function<std::unique_ptr<Outcome>(const std::atomic<bool>& cancel)>;
  // Called on a working thread when the newest work's result is ready to Take: it posts a
  // notice to the window thread and does nothing else.
  using Ready = std::function<void()>;

  // pausedByCaptures: a DecodePause stops the work and starts it again after; otherwise the
  // work goes on through captures.
  explicit BackgroundWork(Ready ready, bool pausedByCaptures = true);
  // Tells every work to stop and joins its thread.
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
  // Waits until Take has something or nothing runs; false after the time-out. For tests.
  bool Wait(std::chrono::milliseconds timeout) const;

  // Tells every work to stop and joins the threads, for the end of a Windows session.
  void End();

 private:
  friend class DecodePause;
  struct Job;
  struct Result {
    std::unique_ptr<Outcome> outcome;
    std::exception_ptr error;
  };
  void Run(Job& job);
  // A pause stops the work that runs (not one whose result is in) and starts it again after.
  void Interrupt();
  void Resume();
  void JoinEnded();

  const Ready ready_;
  const bool pausedByCaptures_;
  std::list<std::unique_ptr<Job>> jobs_;  // the newest last; the threads not joined yet
  Work latest_;                           // the newest work, to start again after a pause
  bool interrupted_ = false;
  mutable std::mutex mutex_;  // over what the working threads reach: below, and the jobs' ends
  mutable std::condition_variable changed_;
  std::uint64_t generation_ = 0;  // of the newest work; an older one's result is stale
  bool busy_ = false;
  std::optional<Result> result_;
};

// BackgroundWork for a work that gives back a Value (movable).
template <typename Value>
class BackgroundTask {
 public:
  using Work = std::function<Value(const std::atomic<bool>& cancel)>;
  using Ready = BackgroundWork::Ready;

  explicit BackgroundTask(Ready ready, bool pausedByCaptures = true)
      : work_(std::move(ready), pausedByCaptures) {}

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
  void End() { work_.End(); }

 private:
  using Outcome = BackgroundWork::Outcome;
  struct Held : Outcome {
    explicit Held(Value v) : value(std::move(v)) {}
    Value value;
  };
  BackgroundWork work_;
};

// One picture at a time, the newest asked for, decoded in the background and paused by captures.
class BackgroundDecode : public BackgroundTask<vcl::TBitmap> {
 public:
  // Makes the picture; it should end soon after the flag is set.
  using Decode = Work;
  explicit BackgroundDecode(Ready ready) : BackgroundTask(std::move(ready)) {}
};

// While one exists, the works of every BackgroundWork that captures pause are stopped, so that a capture has
// the cores to itself; when the last one goes, each decode it stopped starts again from the
// beginning. Window thread only.
class DecodePause {
 public:
  DecodePause();
  ~DecodePause();
  DecodePause(const DecodePause&) = delete;
  DecodePause& operator=(const DecodePause&) = delete;
};

// BackgroundWork::End for every one of them.
void EndBackgroundDecodes();

// What the viewer decodes: the JPEG file at full size (LoadFromJpgFile).
BackgroundDecode::Decode FullSizeDecode(std::string path);
// What the preview decodes: the JPEG file fitted to the box (LoadJpgPreview).
BackgroundDecode::Decode PreviewDecode(std::string path, int maxWidth, int maxHeight);
