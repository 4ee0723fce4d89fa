#include "simulator/IpcRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>

namespace {

// The view lives on the heap at exactly its size, so that a sanitizer sees any step past it.
class IpcRecordsTest : public ::testing::Test {
 protected:
  IpcRecordsTest() : block_(std::make_unique<std::array<std::byte, IpcBlockSize>>()) {
    block_->fill(std::byte{0xEE});
    queue_.Attach(View());
  }

  IpcView View() { return IpcView(*block_); }

  std::uint32_t Word(std::size_t at) const {
    std::uint32_t v;
    std::memcpy(&v, block_->data() + at, 4);
    return v;
  }
  void SetWord(std::size_t at, std::uint32_t v) { std::memcpy(block_->data() + at, &v, 4); }

  // What a well-behaved simulator does with a read: put the answer into its data bytes.
  void Answer(std::size_t recordAt, std::uint8_t fill) {
    std::memset(block_->data() + recordAt + IpcReadHeaderSize, fill, Word(recordAt + 8));
  }

  std::size_t Serve(const std::vector<IpcQueuedRecord>& sent) { return CopyBackServedReads(View(), sent); }

  std::unique_ptr<std::array<std::byte, IpcBlockSize>> block_;
  IpcRecordQueue queue_;
};

// A destination with guard bytes on both sides.
struct Guarded {
  std::array<std::uint8_t, 16> before;
  std::array<std::uint8_t, 8> value;
  std::array<std::uint8_t, 16> after;
  Guarded() {
    before.fill(0xC5);
    value.fill(0x11);
    after.fill(0xC5);
  }
  bool GuardsIntact() const {
    auto intact = [](const auto& a) {
      return std::all_of(a.begin(), a.end(), [](auto b) { return b == 0xC5; });
    };
    return intact(before) && intact(after);
  }
};

TEST_F(IpcRecordsTest, ReadRecordHasHeaderRecordNumberAndZeroedData) {
  int dummy = 0;
  ASSERT_EQ(queue_.QueueRead(0x3304, 4, &dummy), IpcOk);
  ASSERT_EQ(queue_.QueueRead(0x560, 6, &dummy), IpcOk);
  EXPECT_EQ(queue_.QueuedBytes(), 16u + 4 + 16 + 6);

  EXPECT_EQ(Word(0), IpcKindRead);
  EXPECT_EQ(Word(4), 0x3304u);
  EXPECT_EQ(Word(8), 4u);
  EXPECT_EQ(Word(12), 1u);
  EXPECT_EQ(Word(16), 0u);
  EXPECT_EQ(Word(20), IpcKindRead);
  EXPECT_EQ(Word(24), 0x560u);
  EXPECT_EQ(Word(28), 6u);
  EXPECT_EQ(Word(32), 2u);
  for (int i = 36; i < 42; ++i) EXPECT_EQ((*block_)[i], std::byte{0}) << i;
  EXPECT_EQ((*block_)[42], std::byte{0xEE}) << "nothing written past the last record before sealing";
}

TEST_F(IpcRecordsTest, WriteRecordCopiesTheSourceAtOnce) {
  std::uint16_t version = 1004;
  ASSERT_EQ(queue_.QueueWrite(0x330A, 2, &version), IpcOk);
  version = 0;
  EXPECT_EQ(queue_.QueuedBytes(), 14u);
  EXPECT_EQ(Word(0), IpcKindWrite);
  EXPECT_EQ(Word(4), 0x330Au);
  EXPECT_EQ(Word(8), 2u);
  EXPECT_EQ((*block_)[12], std::byte{0xEC});
  EXPECT_EQ((*block_)[13], std::byte{0x03});
}

TEST_F(IpcRecordsTest, SealEndsTheBatchWithAZeroKindAndEmptiesTheQueue) {
  int dummy = 0;
  ASSERT_EQ(queue_.QueueRead(1, 4, &dummy), IpcOk);
  ASSERT_EQ(queue_.QueueWrite(2, 1, &dummy), IpcOk);
  EXPECT_FALSE(queue_.Empty());
  const auto sent = queue_.Seal();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(Word(20 + 13), 0u);
  EXPECT_TRUE(queue_.Empty());
  EXPECT_EQ(queue_.QueuedBytes(), 0u);
  ASSERT_EQ(queue_.QueueRead(3, 4, &dummy), IpcOk);
  EXPECT_EQ(Word(12), 1u) << "record numbers start again with every batch";
}

TEST_F(IpcRecordsTest, WithoutAViewNothingIsQueued) {
  IpcRecordQueue detached;
  int dummy = 0;
  EXPECT_EQ(detached.QueueRead(0, 4, &dummy), IpcNotOpen);
  EXPECT_EQ(detached.QueueWrite(0, 4, &dummy), IpcNotOpen);
  EXPECT_TRUE(detached.Seal().empty());
  queue_.Detach();
  EXPECT_EQ(queue_.QueueRead(0, 4, &dummy), IpcNotOpen);
}

TEST_F(IpcRecordsTest, CapacityAcceptsExactlyUpToTheRequestLimit) {
  struct Case {
    bool read;
    std::size_t header;
  };
  static std::vector<std::byte> source(IpcRequestLimit);
  static std::vector<std::byte> sink(IpcRequestLimit);
  for (const Case c : {Case{true, IpcReadHeaderSize}, Case{false, IpcWriteHeaderSize}}) {
    SCOPED_TRACE(c.read ? "read" : "write");
    auto queue = [&](std::uint32_t size) {
      return c.read ? queue_.QueueRead(7, size, sink.data()) : queue_.QueueWrite(7, size, source.data());
    };
    queue_.Seal();
    ASSERT_EQ(queue_.QueueRead(1, 100, sink.data()), IpcOk);  // something queued before
    const std::size_t used = queue_.QueuedBytes();
    const auto exact = static_cast<std::uint32_t>(IpcRequestLimit - used - IpcTerminatorSize - c.header);

    EXPECT_EQ(queue(exact + 1), IpcBufferFull);
    EXPECT_EQ(queue(0xFFFFFFFFu), IpcBufferFull);
    EXPECT_EQ(queue(0xFFFFFFFFu - 8), IpcBufferFull);
    EXPECT_EQ(queue_.QueuedBytes(), used) << "a refused record changes nothing";

    EXPECT_EQ(queue(exact), IpcOk);
    EXPECT_EQ(queue_.QueuedBytes() + IpcTerminatorSize, IpcRequestLimit);
    EXPECT_EQ(queue(0), IpcBufferFull) << "even an empty record needs room for its header";
    const auto sent = queue_.Seal();
    EXPECT_EQ(sent.size(), 2u) << "the first record stays queued";
    EXPECT_EQ(Word(IpcRequestLimit - IpcTerminatorSize), 0u);
    EXPECT_EQ((*block_)[IpcRequestLimit], std::byte{0xEE}) << "the last 256 bytes are never touched";
  }
}

TEST_F(IpcRecordsTest, ServedReadsReachTheirDestinations) {
  Guarded a, b, nulled;
  std::uint8_t ignored = 0x42;
  std::uint16_t written = 7;
  ASSERT_EQ(queue_.QueueRead(0x10, 8, a.value.data()), IpcOk);
  ASSERT_EQ(queue_.QueueWrite(0x20, 2, &written), IpcOk);
  ASSERT_EQ(queue_.QueueRead(0x30, 0, &ignored), IpcOk);
  ASSERT_EQ(queue_.QueueRead(0x40, 4, nullptr), IpcOk);
  ASSERT_EQ(queue_.QueueRead(0x50, 4, b.value.data()), IpcOk);
  const auto sent = queue_.Seal();
  Answer(sent[0].Position, 0xA1);
  Answer(sent[3].Position, 0xA4);
  Answer(sent[4].Position, 0xA5);

  EXPECT_EQ(Serve(sent), 5u);
  EXPECT_EQ(a.value, (std::array<std::uint8_t, 8>{0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1, 0xA1}));
  EXPECT_EQ(b.value, (std::array<std::uint8_t, 8>{0xA5, 0xA5, 0xA5, 0xA5, 0x11, 0x11, 0x11, 0x11}));
  EXPECT_EQ(ignored, 0x42) << "a read of size 0 copies nothing";
  EXPECT_TRUE(a.GuardsIntact());
  EXPECT_TRUE(b.GuardsIntact());
}

// The simulator, or anyone who opened the mapping, rewrote a header of the second read.
TEST_F(IpcRecordsTest, ATamperedHeaderEndsTheWalkThere) {
  struct Case {
    const char* what;
    std::size_t field;  // 0 kind, 8 size, 12 record number
    std::uint32_t value;
    bool kindCleared;
  };
  const Case cases[] = {
      {"unknown kind", 0, 7, true},
      {"garbage kind", 0, 0xABABABAB, true},
      {"end kind", 0, IpcKindEnd, false},
      {"write kind on a read", 0, IpcKindWrite, false},
      {"larger size", 8, 5, false},
      {"smaller size", 8, 3, false},
      {"size past the view", 8, 0xFFFFFFF0, false},
      {"size just past the view", 8, static_cast<std::uint32_t>(IpcBlockSize), false},
      {"record number of the first read", 12, 1, false},
      {"64-bit-looking address", 12, 0x7FF61234, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Guarded first, second, third;
    ASSERT_EQ(queue_.QueueRead(1, 4, first.value.data()), IpcOk);
    ASSERT_EQ(queue_.QueueRead(2, 4, second.value.data()), IpcOk);
    ASSERT_EQ(queue_.QueueRead(3, 4, third.value.data()), IpcOk);
    const auto sent = queue_.Seal();
    for (const auto& r : sent) Answer(r.Position, 0x5A);
    SetWord(sent[1].Position + c.field, c.value);

    EXPECT_EQ(Serve(sent), 1u);
    EXPECT_EQ(first.value, Guarded().value) << "a batch served in part copies nothing";
    EXPECT_EQ(second.value, Guarded().value) << "the tampered record is not copied";
    EXPECT_EQ(third.value, Guarded().value) << "nor any record behind it";
    EXPECT_EQ(Word(sent[1].Position), c.kindCleared ? IpcKindEnd : (c.field == 0 ? c.value : IpcKindRead));
    EXPECT_TRUE(first.GuardsIntact() && second.GuardsIntact() && third.GuardsIntact());
  }
}

TEST_F(IpcRecordsTest, ARewrittenWriteRecordAlsoEndsTheWalk) {
  Guarded behind;
  std::uint32_t data = 1;
  ASSERT_EQ(queue_.QueueWrite(1, 4, &data), IpcOk);
  ASSERT_EQ(queue_.QueueRead(2, 4, behind.value.data()), IpcOk);
  const auto sent = queue_.Seal();
  Answer(sent[1].Position, 0x5A);
  SetWord(8, 0x7FFF);
  EXPECT_EQ(Serve(sent), 0u);
  EXPECT_EQ(behind.value, Guarded().value);
}

// Whatever the other side leaves in the view, the copy-back stays inside it and inside the
// destinations. The sanitizer build checks the view's bounds.
TEST_F(IpcRecordsTest, RandomGarbageNeverEscapesTheViewOrTheDestinations) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    std::vector<Guarded> targets(1 + random() % 40);
    for (auto& t : targets) ASSERT_EQ(queue_.QueueRead(random(), random() % 9, t.value.data()), IpcOk);
    const auto sent = queue_.Seal();
    // Rewrite a random handful of words, biased towards the headers.
    for (int i = 0, n = random() % 12; i < n; ++i) {
      const auto& r = sent[random() % sent.size()];
      const std::size_t at = r.Position + 4 * (random() % 5);
      const std::uint32_t values[] = {
          0u, 1u, 2u, 3u, 0xFFFFFFFFu, 0x7F00u, static_cast<std::uint32_t>(random())};
      SetWord(at, values[random() % std::size(values)]);
    }
    const std::size_t accepted = Serve(sent);
    ASSERT_LE(accepted, sent.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
      ASSERT_TRUE(targets[i].GuardsIntact()) << "round " << round << " record " << i;
      if (i >= accepted) {
        ASSERT_EQ(targets[i].value, Guarded().value) << "round " << round << " record " << i;
      }
    }
  }
}

TEST_F(IpcRecordsTest, AFullBlockOfGarbageCopiesNothing) {
  Guarded target;
  ASSERT_EQ(queue_.QueueRead(1, 8, target.value.data()), IpcOk);
  const auto sent = queue_.Seal();
  block_->fill(std::byte{0xAB});
  EXPECT_EQ(Serve(sent), 0u);
  EXPECT_EQ(target.value, Guarded().value);
  EXPECT_EQ(Word(0), IpcKindEnd) << "the unknown kind is cleared";
}

}  // namespace

// The simulator is another process and may go on writing into the block while the answers are
// taken: here it keeps flipping the second record's kind between valid and not. Every walk
// either accepts the whole batch and copies every answer, or copies none.
TEST_F(IpcRecordsTest, ABlockChangedDuringTheWalkIsCopiedWholeOrNotAtAll) {
  std::uint32_t first = 0, second = 0;
  ASSERT_EQ(queue_.QueueRead(0x3304, 4, &first), IpcOk);
  ASSERT_EQ(queue_.QueueRead(0x3308, 4, &second), IpcOk);
  const std::vector<IpcQueuedRecord> sent = queue_.Seal();
  Answer(0, 0x11);
  Answer(20, 0x22);

  std::atomic<bool> stop{false};
  std::atomic_ref<std::uint32_t> secondKind(*reinterpret_cast<std::uint32_t*>(block_->data() + 20));
  std::thread simulator([&] {
    for (std::uint32_t i = 0; !stop.load(std::memory_order_relaxed); ++i)
      secondKind.store(i % 2 ? IpcKindRead : 7, std::memory_order_relaxed);
  });
  // Until both outcomes have come often (the flips then fall into every stretch of the walk),
  // or for at most two seconds on a busy machine.
  int whole = 0, none = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int attempt = 0; (whole < 100000 || none < 100000) && std::chrono::steady_clock::now() < end;
       ++attempt) {
    first = second = 0;
    const std::size_t accepted = Serve(sent);
    if (accepted == sent.size()) {
      ASSERT_EQ(first, 0x11111111u) << attempt;
      ASSERT_EQ(second, 0x22222222u) << attempt;
      ++whole;
    } else {
      ASSERT_EQ(first, 0u) << attempt;
      ASSERT_EQ(second, 0u) << attempt;
      ++none;
    }
  }
  stop = true;
  simulator.join();
  RecordProperty("whole", whole);
  RecordProperty("none", none);
}
