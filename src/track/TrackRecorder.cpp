/*
 * Polls the simulator on its own thread and writes the fixes that result. Run holds mutex_ except
 * while RecordOnce works, so a slow reading or disk does not block callers; links_, writer_ and
 * follower_ are used by that thread alone. Configure, the destructor and the end of a
 * CaptureReading change the shared state under the lock and then notify wake_, which makes Run
 * look at it again.
 */
#include "track/TrackRecorder.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "position/PositionTexts.h"

std::int64_t UtcSecondsNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const ULONGLONG ticks = ULARGE_INTEGER{{now.dwLowDateTime, now.dwHighDateTime}}.QuadPart;
  constexpr ULONGLONG kTicksTo1970 = 116444736000000000ULL;  // 100 ns ticks from 1601
  return static_cast<std::int64_t>((ticks - kTicksTo1970) / 10'000'000ULL);
}

TrackRecorder::TrackRecorder() : thread_([this] { Run(); }) {}

TrackRecorder::~TrackRecorder() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // The lock is released by now; held across the join, it would keep Run from ever seeing stop_.
  thread_.join();
}

void TrackRecorder::Configure(const TrackRecording& recording) {
  {
    const std::lock_guard lock(mutex_);
    recording_ = recording;
  }
  wake_.notify_all();
}

std::optional<TrackFix> TrackRecorder::FixNear(std::int64_t utcSeconds, std::int64_t maxSeconds) const {
  const std::lock_guard lock(mutex_);
  if (!newest_ || std::llabs(newest_->utcSeconds - utcSeconds) > maxSeconds) return std::nullopt;
  return newest_;
}

TrackRecorder::CaptureReading::CaptureReading(TrackRecorder& recorder) : recorder_(recorder) {
  const std::lock_guard lock(recorder_.mutex_);
  // Needs no notify, because Run checks the count before each reading. A reading already under way
  // is not interrupted or waited for.
  ++recorder_.captureReadings_;
}

TrackRecorder::CaptureReading::~CaptureReading() {
  {
    const std::lock_guard lock(recorder_.mutex_);
    --recorder_.captureReadings_;
  }
  recorder_.wake_.notify_all();
}

void TrackRecorder::Run() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point due = Clock::now();
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (!recording_.on) {
      writer_.Close();
      links_.Close();
      wake_.wait(lock);
      due = Clock::now();
      continue;
    }
    if (captureReadings_ > 0) {
      wake_.wait(lock);
      continue;
    }
    if (Clock::now() < due) {
      // A wait can end early, for a new setting, a stop or no reason at all, so the loop starts
      // over and tests every condition again.
      wake_.wait_until(lock, due);
      continue;
    }
    // A copy, since Configure may replace recording_ as soon as the lock is released.
    const TrackRecording recording = recording_;
    lock.unlock();
    RecordOnce(recording);
    lock.lock();
    // Once a second; after a reading that took longer, a second from its end.
    due = std::max(due + Period, Clock::now() + Period / 2);
  }
  writer_.Close();
  links_.Close();
}

void TrackRecorder::RecordOnce(const TrackRecording& recording) {
  const std::optional<PositionReading> reading = links_.ReadPosition(recording.simulator);
  if (!reading) return;
  const PositionReading sound = SoundPositionReading(*reading);
  if (!sound.latitude || !sound.longitude) return;
  const double readAt =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  const std::optional<TrackFix> fix =
      CheckedFix({UtcSecondsNow(), *sound.latitude, *sound.longitude, sound.altitudeFeet,
                  sound.headingDegrees, sound.trackDegrees, sound.groundSpeedKnots});
  if (!fix) return;
  for (const TrackFix& written : follower_.Take(*fix, readAt)) {
    // newest_ moves on only for a fix that reached the file, so FixNear does not offer one that
    // was lost.
    if (!writer_.Append(recording.folder, written)) continue;
    const std::lock_guard lock(mutex_);
    newest_ = written;
  }
}
