// BackgroundDecode: pictures decoded off the window thread, so that the thread that takes the
// captures never waits for a file, however long the file makes its decode.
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

#include "vcl/Bitmap.h"

// One picture at a time, the newest asked for: each decode runs on a thread of its own, owned
// and joined here. A newer Start, a Cancel or a DecodePause abandons the decode that runs: its
// flag tells it to stop and its result is dropped, whenever it comes. The owner calls every
// member on its window thread; the decoding threads touch nothing of the owner but the Ready
// callback, which only posts a notice, and the owner then Takes the result on its own thread.
class BackgroundDecode {
 public:
  // Makes the picture; it should end soon after the flag is set. Its errors are raised again
  // by Take.
  using Decode = std::function<vcl::TBitmap(const std::atomic<bool>& cancel)>;
  // Called on a decoding thread when the newest decode's result is ready to Take: it posts a
  // notice to the window thread and does nothing else.
  using Ready = std::function<void()>;

  explicit BackgroundDecode(Ready ready);
  // Tells every decode to stop and joins its thread.
  ~BackgroundDecode();
  BackgroundDecode(const BackgroundDecode&) = delete;
  BackgroundDecode& operator=(const BackgroundDecode&) = delete;

  // Starts the decode; the one running is abandoned, and never waited for.
  void Start(Decode decode);
  // Abandons the decode running, if any: nothing is ready until the next Start.
  void Cancel();
  // A decode started and neither taken nor abandoned.
  bool Busy() const;
  // The newest decode's result, once: true with its picture, the decode's error raised again,
  // or false while there is none (not yet ready, or abandoned).
  bool Take(vcl::TBitmap& picture);
  // Waits until Take has something or nothing runs; false after the time-out. For tests.
  bool Wait(std::chrono::milliseconds timeout) const;

  // Tells every decode to stop and joins the threads, for the end of a Windows session.
  void End();

 private:
  friend class DecodePause;
  struct Job;
  struct Result {
    vcl::TBitmap picture;
    std::exception_ptr error;
  };
  void Work(Job& job);
  // A pause stops the decode that runs (not one whose result is in) and starts it again after.
  void Interrupt();
  void Resume();
  void JoinEnded();

  const Ready ready_;
  std::list<std::unique_ptr<Job>> jobs_;  // the newest last; the threads not joined yet
  Decode latest_;                         // the newest decode, to start again after a pause
  bool interrupted_ = false;
  mutable std::mutex mutex_;  // over what the decoding threads reach: below, and the jobs' ends
  mutable std::condition_variable changed_;
  std::uint64_t generation_ = 0;  // of the newest decode; an older one's result is stale
  bool busy_ = false;
  std::optional<Result> result_;
};

// While one exists, the decodes of every BackgroundDecode are stopped, so that a capture has
// the cores to itself; when the last one goes, each decode it stopped starts again from the
// beginning. Window thread only.
class DecodePause {
 public:
  DecodePause();
  ~DecodePause();
  DecodePause(const DecodePause&) = delete;
  DecodePause& operator=(const DecodePause&) = delete;
};

// BackgroundDecode::End for every one of them.
void EndBackgroundDecodes();

// What the viewer decodes: the JPEG file at full size (LoadFromJpgFile).
BackgroundDecode::Decode FullSizeDecode(std::string path);
// What the preview decodes: the JPEG file fitted to the box (LoadJpgPreview).
BackgroundDecode::Decode PreviewDecode(std::string path, int maxWidth, int maxHeight);
