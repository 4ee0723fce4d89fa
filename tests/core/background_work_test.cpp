#include "background/BackgroundWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "background/BackgroundWorks.h"
#include "base/Bitmap.h"
#include "base/Exception.h"

using namespace std::chrono_literals;
using vcl::TBitmap;

namespace {

using Work = BackgroundTask<TBitmap>::Work;

// A decode of its own program's works, paused by captures.
struct BackgroundDecode : BackgroundTask<TBitmap> {
  BackgroundDecode(Ready ready, BackgroundWorks& works)
      : BackgroundTask(std::move(ready), CapturePausing::Pauses, works) {}
};

bool Eventually(const std::atomic<bool>& flag);

// A decode that runs until it is told to stop, and tells when it has begun and when it has
// stopped. (A work abandoned before it begins never runs.)
struct Endless {
  std::atomic<bool> begun = false, stopped = false;
  Work Decode() {
    return [this](const std::atomic<bool>& cancel) {
      begun = true;
      while (!cancel) std::this_thread::sleep_for(1ms);
      stopped = true;
      return TBitmap(1, 1);
    };
  }
};

Work Picture(int width, int height) {
  return [=](const std::atomic<bool>&) { return TBitmap(width, height); };
}

bool Eventually(const std::atomic<bool>& flag) {
  for (int i = 0; i < 5000 && !flag; ++i) std::this_thread::sleep_for(1ms);
  return flag;
}

TEST(BackgroundWork, OnlyTheNewestResultIsGivenAndOnlyOnce) {
  BackgroundWorks works;
  std::atomic<int> notices = 0;
  {
    BackgroundDecode decode([&] { ++notices; }, works);
    Endless first;
    decode.Start(first.Decode());
    EXPECT_TRUE(decode.Busy());
    ASSERT_TRUE(Eventually(first.begun));
    decode.Start(Picture(3, 2));  // abandons the first, which is told to stop
    EXPECT_TRUE(Eventually(first.stopped));
    ASSERT_TRUE(decode.Wait(5s));
    TBitmap picture;
    ASSERT_TRUE(decode.Take(picture));
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_FALSE(decode.Take(picture)) << "given once";
    EXPECT_FALSE(decode.Busy());

    // A result that is in but not taken goes stale with the next start.
    decode.Start(Picture(5, 5));
    ASSERT_TRUE(decode.Wait(5s));
    Endless next;
    decode.Start(next.Decode());
    EXPECT_FALSE(decode.Take(picture));
    ASSERT_TRUE(Eventually(next.begun));
    decode.Cancel();
    EXPECT_FALSE(decode.Busy());
    EXPECT_TRUE(Eventually(next.stopped));
    EXPECT_FALSE(decode.Take(picture));
  }  // every thread joined
  EXPECT_EQ(notices, 2) << "one for each decode that was the newest when it ended, none for the abandoned";
}

TEST(BackgroundWork, TheDecodesErrorIsRaisedByTake) {
  BackgroundWorks works;
  BackgroundDecode decode({}, works);
  decode.Start([](const std::atomic<bool>&) -> TBitmap {
    throw vcl::Exception("LoadFromJpgFile: Error: Not a JPEG file: starts with 0x47 0x49");
  });
  ASSERT_TRUE(decode.Wait(5s));
  TBitmap picture(7, 7);
  try {
    decode.Take(picture);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(e.what(), "LoadFromJpgFile: Error: Not a JPEG file: starts with 0x47 0x49");
  }
  EXPECT_EQ(picture.Width(), 7) << "untouched";
  EXPECT_FALSE(decode.Busy());
}

TEST(BackgroundWork, GoingWhileADecodeRunsStopsAndJoinsIt) {
  BackgroundWorks works;
  Endless running;
  {
    BackgroundDecode decode({}, works);
    decode.Start(running.Decode());
    ASSERT_TRUE(Eventually(running.begun));
  }
  EXPECT_TRUE(running.stopped);
}

TEST(DecodePause, StopsRunningDecodesAndStartsThemAgainAfterwards) {
  BackgroundWorks works;
  std::atomic<int> runs = 0;
  std::atomic<bool> sawCancel = false;
  BackgroundDecode paused({}, works);
  paused.Start([&](const std::atomic<bool>& cancel) {
    if (++runs == 1) {
      while (!cancel) std::this_thread::sleep_for(1ms);
      sawCancel = true;
    }
    return TBitmap(4, 4);
  });
  BackgroundDecode finished({}, works);  // its result is in: kept, and not decoded again
  std::atomic<int> finishedRuns = 0;
  finished.Start([&](const std::atomic<bool>&) {
    ++finishedRuns;
    return TBitmap(2, 2);
  });
  ASSERT_TRUE(finished.Wait(5s));
  while (runs == 0) std::this_thread::sleep_for(1ms);
  BackgroundDecode idle({}, works);
  {
    const DecodePause pause(works);
    const DecodePause nested(works);
    EXPECT_TRUE(Eventually(sawCancel));
    EXPECT_TRUE(paused.Busy()) << "to go on after the pause";
  }
  EXPECT_FALSE(idle.Busy());
  ASSERT_TRUE(paused.Wait(5s));
  TBitmap picture;
  ASSERT_TRUE(paused.Take(picture));
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(runs, 2);
  ASSERT_TRUE(finished.Take(picture));
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(finishedRuns, 1);
}

// However fast works are started, they run one after the other on the one thread: the next
// begins only when the abandoned one has stopped, and of those started meanwhile only the newest.
TEST(BackgroundWork, ANewerWorkWaitsForTheAbandonedOneAndOnlyTheNewestRuns) {
  BackgroundWorks works;
  std::atomic<int> running = 0, mostRunning = 0, runs = 0;
  std::atomic<int> lastRun = -1;
  std::set<std::thread::id> threads;
  std::mutex threadsMutex;
  BackgroundDecode decode({}, works);
  const auto work = [&](int number) -> Work {
    return [&, number](const std::atomic<bool>& cancel) {
      {
        std::lock_guard<std::mutex> lock(threadsMutex);
        threads.insert(std::this_thread::get_id());
      }
      mostRunning = std::max(mostRunning.load(), ++running);
      ++runs;
      lastRun = number;
      while (number == 0 && !cancel) std::this_thread::sleep_for(1ms);
      if (number == 0) std::this_thread::sleep_for(50ms);  // slow to stop, as a decode between checks
      --running;
      return TBitmap(number + 1, 1);
    };
  };
  decode.Start(work(0));
  while (runs == 0) std::this_thread::sleep_for(1ms);
  for (int i = 1; i <= 5; ++i) decode.Start(work(i));
  ASSERT_TRUE(decode.Wait(5s));
  TBitmap picture;
  ASSERT_TRUE(decode.Take(picture));
  EXPECT_EQ(picture.Width(), 6);
  EXPECT_EQ(runs, 2) << "the first, then the newest";
  EXPECT_EQ(lastRun, 5);
  EXPECT_EQ(mostRunning, 1);
  EXPECT_EQ(threads.size(), 1u);
}

// At the session's end nothing is waited for past its bound; the work that ignores its flag is
// left running, and joined once it has ended.
TEST(BackgroundWork, EndWaitsNoLongerThanItsBound) {
  BackgroundWorks works;
  std::atomic<bool> release = false, begun = false;
  BackgroundTask<int> writing({}, CapturePausing::GoesOn, works);
  writing.Start([&](const std::atomic<bool>&) {
    begun = true;
    while (!release) std::this_thread::sleep_for(1ms);
    return 1;
  });
  ASSERT_TRUE(Eventually(begun));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(works.End(100ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  release = true;
  EXPECT_TRUE(works.End(5s));
  writing.Start([](const std::atomic<bool>&) { return 2; });  // after the end: nothing starts
  EXPECT_FALSE(writing.Busy());
}

}  // namespace

// Work of another kind, as "Save map..." reads the folder: captures do not stop it (it would
// start again from the first file), but the end of the session does, and its thread is joined.
TEST(BackgroundTask, WorkNotPausedByCapturesGoesOnThroughAPauseAndStopsAtTheSessionsEnd) {
  BackgroundWorks works;
  std::atomic<int> runs = 0;
  std::atomic<bool> release = false, sawCancel = false;
  BackgroundTask<std::vector<std::string>> reading({}, CapturePausing::GoesOn, works);
  reading.Start([&](const std::atomic<bool>& cancel) {
    ++runs;
    while (!release && !cancel) std::this_thread::sleep_for(1ms);
    sawCancel = cancel.load();
    return std::vector<std::string>{"a.jpg", "b.jpg"};
  });
  {
    const DecodePause pause(works);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(sawCancel);
  }
  release = true;
  ASSERT_TRUE(reading.Wait(5s));
  std::vector<std::string> names;
  ASSERT_TRUE(reading.Take(names));
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_EQ(runs, 1) << "never started again";

  release = false;
  std::atomic<bool> begun = false;
  reading.Start([&](const std::atomic<bool>& cancel) {
    begun = true;
    while (!release && !cancel) std::this_thread::sleep_for(1ms);
    sawCancel = cancel.load();
    return std::vector<std::string>{};
  });
  ASSERT_TRUE(Eventually(begun));
  EXPECT_TRUE(works.End(5s));  // returns once the thread is joined
  EXPECT_TRUE(sawCancel);
  EXPECT_FALSE(reading.Take(names));
}
