#include "background/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(WorkerPool, RunsEveryPartOnceOnItsThreadsAndTheCaller) {
  WorkerPool pool(3);
  EXPECT_EQ(pool.Threads(), 3);
  for (int parts : {0, 1, 2, 3, 17}) {
    for (int run = 0; run < 20; ++run) {  // reused: every run sees all its parts, once
      std::vector<std::atomic<int>> ran(static_cast<std::size_t>(parts));
      std::mutex mutex;
      std::set<std::thread::id> threads;
      pool.Run(parts, [&](int i) {
        ++ran[static_cast<std::size_t>(i)];
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
      });
      for (int i = 0; i < parts; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], 1) << parts << " parts";
      EXPECT_LE(threads.size(), 3u);
    }
  }
}

TEST(WorkerPool, PoolOfOneThreadRunsOnTheCaller) {
  WorkerPool pool(0);  // at least the caller
  EXPECT_EQ(pool.Threads(), 1);
  std::vector<std::thread::id> threads;
  pool.Run(4, [&](int) { threads.push_back(std::this_thread::get_id()); });
  EXPECT_EQ(threads, std::vector<std::thread::id>(4, std::this_thread::get_id()));
}

TEST(WorkerPool, FailingPartsLetTheOthersRunAndRaiseAfterwards) {
  WorkerPool pool(2);
  std::atomic<int> ran = 0;
  try {
    pool.Run(8, [&](int i) {
      ++ran;
      if (i == 2 || i == 5) throw std::runtime_error("part " + std::to_string(i));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::string(e.what()) == "part 2" || std::string(e.what()) == "part 5") << e.what();
  }
  EXPECT_EQ(ran, 8);
  pool.Run(1, [&](int) { ++ran; });  // usable afterwards, the failure forgotten
  EXPECT_EQ(ran, 9);
}

// A decode in the background may hold the pool when a capture wants it: the capture must
// neither wait for that job nor mix its parts into it.
TEST(WorkerPool, ACallerWhileAnotherJobRunsDoesItsPartsItselfWithoutWaiting) {
  WorkerPool pool(2);
  std::promise<void> started;
  std::atomic<bool> release = false;
  std::thread other([&] {
    pool.Run(2, [&](int i) {
      if (i != 0) return;
      started.set_value();
      while (!release) std::this_thread::yield();
    });
  });
  started.get_future().wait();
  std::vector<std::thread::id> threads;
  pool.Run(3, [&](int) { threads.push_back(std::this_thread::get_id()); });  // hangs if it waits
  EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
  EXPECT_THROW(pool.Run(2,
                        [](int i) {
                          if (i == 1) throw std::runtime_error("part");
                        }),
               std::runtime_error);
  release = true;
  other.join();
}

TEST(WorkerPool, EndsItsThreadsWhetherUsedOrNot) {
  // On a thread of its own, so that a destructor that never returns fails the test instead of
  // hanging it (the stuck thread is left behind; the process ends it).
  auto ended = std::make_shared<std::promise<void>>();
  std::future<void> done = ended->get_future();
  std::thread([ended] {
    for (int i = 0; i < 50; ++i) {
      WorkerPool idle(4);
      WorkerPool used(4);
      used.Run(4, [](int) {});
    }
    ended->set_value();
  }).detach();
  ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready)
      << "50 pairs of pools did not end their threads within 30 s";
}

TEST(CodingWorkers, StartAgainAfterBeingEnded) {
  SetCodingThreads(3);
  WorkerPool& pool = CodingWorkers();
  EXPECT_EQ(pool.Threads(), 3);
  EndCodingWorkers();
  std::atomic<int> ran = 0;
  CodingWorkers().Run(5, [&](int) { ++ran; });
  EXPECT_EQ(ran, 5);
  EXPECT_EQ(CodingWorkers().Threads(), 3);
  SetCodingThreads(0);
  const int machine = static_cast<int>(std::thread::hardware_concurrency());
  EXPECT_EQ(CodingWorkers().Threads(), std::clamp(machine, 1, 16));
}
