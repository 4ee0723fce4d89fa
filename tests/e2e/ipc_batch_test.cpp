// Batches of reads and writes over an open simulator link, against the stand-in simulator.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

#include "e2e/support/FakeSimProcess.h"
#include "e2e/support/IpcProbeClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is set; a part of a millisecond is cut off,
// so 1.9 ms gives 1.
long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Members are destroyed in reverse order, so the client goes before the simulator it is linked to.
class IpcBatchTest : public ::testing::Test {
 protected:
  // emplace ends a simulator still held before it starts the next. A failed ASSERT returns from
  // this helper only, not from the test that called it.
  void Open(const std::vector<std::string>& arguments = {}) {
    sim_.emplace(arguments);
    ASSERT_TRUE(client_.IpcOpen(0, result_)) << result_;
  }

  std::optional<FakeSimProcess> sim_;
  IpcProbeClient client_;
  std::uint32_t result_ = 99;
};

// The open is itself a batch, the first in the simulator's log, so the requests queued here are
// batch 2.
TEST_F(IpcBatchTest, ReadsAndWritesAreServedInOrder) {
  Open({"--alt", "-20"});
  const std::uint32_t written = 0xC0FFEE;
  std::uint32_t readBack = 0, untouched = 0x5555;
  std::int32_t altitude = 0;
  // Logged in memory order: 0x00C0FFEE is stored little-endian as EE FF C0 00.
  ASSERT_TRUE(client_.IpcWrite(0x4000, 4, &written, result_));
  // Queues the request and keeps the pointer, so the destination has to stay alive until
  // IpcProcess has returned.
  ASSERT_TRUE(client_.IpcRead(0x4000, 4, &readBack, result_));
  // A read of no bytes and a read without a destination are both queued and sent like the others;
  // only the copying back has nothing to do.
  ASSERT_TRUE(client_.IpcRead(0x3324, 0, &untouched, result_));
  ASSERT_TRUE(client_.IpcRead(0x3324, 4, nullptr, result_));
  ASSERT_TRUE(client_.IpcRead(0x3324, 4, &altitude, result_));
  EXPECT_EQ(readBack, 0u) << "nothing is copied before the batch is processed";
  ASSERT_TRUE(client_.IpcProcess(result_));
  EXPECT_EQ(result_, IpcOk);
  EXPECT_EQ(readBack, 0xC0FFEEu);
  EXPECT_EQ(altitude, -20);
  EXPECT_EQ(untouched, 0x5555u);
  EXPECT_EQ(sim_->BatchLines(2), (std::vector<std::string>{"write 4000 4 EEFFC000", "read 4000 4",
                                                           "read 3324 0", "read 3324 4", "read 3324 4"}));

  // The batch above emptied the queue. The count of two below is the open and that one batch.
  EXPECT_FALSE(client_.IpcProcess(result_));
  EXPECT_EQ(result_, IpcNothingQueued);
  EXPECT_EQ(sim_->BlockNames().size(), 2u) << "an empty batch is not sent";
}

TEST_F(IpcBatchTest, TheBlockTakesRequestsUpToExactlyItsLimit) {
  Open();
  // The size at which a single read fills the block: header, data and terminator add up to exactly
  // IpcRequestLimit.
  constexpr std::uint32_t kLargest = IpcRequestLimit - IpcTerminatorSize - IpcReadHeaderSize;
  std::vector<std::uint8_t> large(kLargest, 0xEE);
  std::uint32_t tiny = 0;
  // One byte too many. The refusal leaves the queue empty, or the read of kLargest below would not
  // fit either.
  EXPECT_FALSE(client_.IpcRead(0x3300, kLargest + 1, large.data(), result_));
  EXPECT_EQ(result_, IpcBufferFull);
  ASSERT_TRUE(client_.IpcRead(0x3300, kLargest, large.data(), result_)) << result_;
  // Even a request for no bytes needs room for its header, and none is left.
  EXPECT_FALSE(client_.IpcRead(0x3324, 0, &tiny, result_));
  EXPECT_EQ(result_, IpcBufferFull);
  EXPECT_FALSE(client_.IpcWrite(0x4000, 0, &tiny, result_));
  EXPECT_EQ(result_, IpcBufferFull);
  ASSERT_TRUE(client_.IpcProcess(result_)) << result_;
  std::uint32_t version;
  std::memcpy(&version, large.data() + 4, 4);
  EXPECT_EQ(version, 0x40000000u) << "offset 0x3304, four bytes into the answer";
  EXPECT_EQ(large.back(), 0) << "the stand-in answers zeros past its table";

  // A refused record leaves the ones before it queued.
  std::int32_t altitude = 0;
  ASSERT_TRUE(client_.IpcRead(0x3324, 4, &altitude, result_));
  // The queued read took its header and 4 bytes, which leaves kLargest - 4 bytes before the
  // terminator: too few for this data, even without a header.
  EXPECT_FALSE(client_.IpcWrite(0x4000, kLargest, large.data(), result_));
  EXPECT_EQ(result_, IpcBufferFull);
  ASSERT_TRUE(client_.IpcProcess(result_));
  EXPECT_EQ(altitude, 3500);
  EXPECT_EQ(sim_->BatchLines(3), std::vector<std::string>{"read 3324 4"});
}

// Anyone who can open the block can rewrite it between the request and the reply. A block
// that does not give back every record sent fails the batch, and nothing is copied.
TEST_F(IpcBatchTest, GarbageInTheServedBlockNeverEscapesTheDestinations) {
  // Byte arrays only, so the three lie side by side without padding, and a copy that runs up to 12
  // bytes past either end of the value lands in a guard.
  struct Guarded {
    std::array<std::uint8_t, 12> before;
    std::array<std::uint8_t, 8> value;
    std::array<std::uint8_t, 12> after;
  };
  for (const char* mode : {"kind", "size", "huge", "number", "fill", "tail"}) {
    SCOPED_TRACE(mode);
    // An open client refuses another open, so the link of the previous mode is closed first. In
    // the first round there is nothing to close.
    client_.IpcClose();
    sim_.reset();
    Open({"--garbage", mode, "--alt", "12345"});
    std::array<Guarded, 3> targets;
    for (auto& t : targets) {
      t.before.fill(0xC5);
      // Differs from the guards and from the true answers, so a copy shows: 12345 would arrive as
      // 39 30 00 00.
      t.value.fill(0x11);
      t.after.fill(0xC5);
    }
    // The 4-byte reads use half of their value; the other half must keep its 0x11 as well.
    ASSERT_TRUE(client_.IpcRead(0x3324, 4, targets[0].value.data(), result_));
    ASSERT_TRUE(client_.IpcRead(0x560, 8, targets[1].value.data(), result_));
    ASSERT_TRUE(client_.IpcRead(0x3304, 4, targets[2].value.data(), result_));
    EXPECT_FALSE(client_.IpcProcess(result_));
    EXPECT_EQ(result_, IpcRejected);
    // Shows that the simulator did spoil this batch, so the rejection has the cause under test.
    ASSERT_EQ(sim_->LogLines().back(), "spoiled");

    for (std::size_t i = 0; i < targets.size(); ++i) {
      const auto& t = targets[i];
      EXPECT_TRUE(std::ranges::all_of(t.before, [](auto b) { return b == 0xC5; })) << i;
      EXPECT_TRUE(std::ranges::all_of(t.after, [](auto b) { return b == 0xC5; })) << i;
      EXPECT_TRUE(std::ranges::all_of(t.value, [](auto b) { return b == 0x11; })) << i;
    }

    // A spoiled batch does not break the link: the next one is sent and answered (and spoiled
    // again by this simulator).
    std::int32_t again = 0;
    ASSERT_TRUE(client_.IpcRead(0x3324, 4, &again, result_));
    EXPECT_FALSE(client_.IpcProcess(result_));
    EXPECT_EQ(result_, IpcRejected);
    EXPECT_EQ(again, 0);
  }
}

TEST_F(IpcBatchTest, ASimulatorThatWentAwayFailsTheSendQuickly) {
  Open();
  sim_->Stop();
  // The window must be gone before the send; the client still holds its old handle.
  ASSERT_EQ(FindWindowA("FS98MAIN", nullptr), nullptr);
  std::int32_t altitude = 77;
  // Queueing needs no simulator; only IpcProcess sends.
  ASSERT_TRUE(client_.IpcRead(0x3324, 4, &altitude, result_));
  const auto start = Clock::now();
  EXPECT_FALSE(client_.IpcProcess(result_));
  std::printf("[ timing   ] process with the simulator gone: %lld ms\n", MillisecondsSince(start));
  EXPECT_EQ(result_, IpcSendFailed);
  EXPECT_EQ(altitude, 77) << "nothing is copied after a failed send";
  EXPECT_TRUE(client_.IsOpen());
  EXPECT_FALSE(client_.IpcProcess(result_));
  EXPECT_EQ(result_, IpcNothingQueued) << "the failed batch counts as sent";
}

TEST_F(IpcBatchTest, ARejectedBatchCopiesNothing) {
  // The open is batch 1 and gets its normal reply; the refusals start with batch 2, the read
  // below.
  Open({"--reply", "0", "--reply-from", "2"});
  std::int32_t altitude = 77;
  ASSERT_TRUE(client_.IpcRead(0x3324, 4, &altitude, result_));
  EXPECT_FALSE(client_.IpcProcess(result_));
  EXPECT_EQ(result_, IpcRejected);
  EXPECT_EQ(altitude, 77);
  // The open and one refused batch: a refusal is not tried again.
  EXPECT_EQ(sim_->BlockNames().size(), 2u);
}

// The open and its batches share one budget of about 2.5 s, whatever the attempts.
TEST(IpcTimeout, ASimulatorThatNeverAnswersCostsAtMostTheBudget) {
  FakeSimProcess sim({"--hang"});
  IpcProbeClient client;
  std::uint32_t result = 99;
  const auto start = Clock::now();
  EXPECT_FALSE(client.IpcOpen(0, result));
  const long long elapsed = MillisecondsSince(start);
  std::printf("[ timing   ] open against a simulator that never answers: %lld ms, code %u\n", elapsed,
              static_cast<unsigned>(result));
  // Either code may end the open; the test fixes the time it takes, not which of the two is
  // reported.
  EXPECT_TRUE(result == IpcTimedOut || result == IpcSendFailed) << result;
  // About 700 ms above the budget, as slack for a busy machine.
  EXPECT_LT(elapsed, 3200);
  EXPECT_FALSE(client.IsOpen());
  // A process that does not answer its messages cannot be counted on to close when asked.
  sim.Kill();
}

}  // namespace
