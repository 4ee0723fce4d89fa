#pragma once

// Records the flight's track: on a thread of its own, once a second while recording is on, one
// reading from whichever simulator answers, through links of its own (never the capture's), each
// sound fix appended to the day's track file. A capture's reading goes first: while one runs, the
// recorder starts none. With no simulator answering it rests as the capture's links do (X-Plane,
// in Automatic mode, is left alone for a minute), so an absent simulator costs nothing.
//
// A fix that fails the checks (off the globe, no number) is not written; which of the others go
// in, and the track and speed FSUIPC does not give, TrackFollower decides.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "simulator/SimulatorLinks.h"
#include "simulator/SimulatorSettings.h"
#include "track/TrackFix.h"
#include "track/TrackFollower.h"
#include "track/TrackWriter.h"

struct TrackRecording {
  bool on = false;     // the simulator line and "Record the flight's track" both on
  std::string folder;  // the snapshot folder, as a full path
  SimulatorSettings simulator;
};

class TrackRecorder {
 public:
  static constexpr std::chrono::milliseconds Period{1000};

  TrackRecorder();
  // Ends the thread, after the reading it is in.
  ~TrackRecorder();
  TrackRecorder(const TrackRecorder&) = delete;
  TrackRecorder& operator=(const TrackRecorder&) = delete;

  // From any thread; takes effect before the next reading.
  void Configure(const TrackRecording& recording);

  // The newest fix written, if it was taken within maxSeconds of utcSeconds.
  std::optional<TrackFix> FixNear(std::int64_t utcSeconds, std::int64_t maxSeconds) const;

  // While one lives, the recorder starts no reading: the capture's reading goes first.
  class CaptureReading {
   public:
    explicit CaptureReading(TrackRecorder& recorder);
    ~CaptureReading();
    CaptureReading(const CaptureReading&) = delete;
    CaptureReading& operator=(const CaptureReading&) = delete;

   private:
    TrackRecorder& recorder_;
  };

 private:
  void Run();
  void RecordOnce(const TrackRecording& recording);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  int captureReadings_ = 0;
  TrackRecording recording_;
  std::optional<TrackFix> newest_;  // shared with the capture

  // The thread's own.
  SimulatorLinks links_;
  TrackWriter writer_;
  TrackFollower follower_;

  std::thread thread_;  // last: starts once everything above is made
};

// Seconds since 1970 in UTC, now.
std::int64_t UtcSecondsNow();
