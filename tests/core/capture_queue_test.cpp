#include "capture/CaptureQueue.h"

#include <gtest/gtest.h>

namespace {

TEST(CaptureQueue, KeepsAtMostEightPicturesInTheirOrderAndCountsTheRest) {
  CaptureQueue queue;
  for (int i = 1; i <= 10; ++i) queue.Push(vcl::TBitmap(i, 1));
  EXPECT_EQ(queue.Missed(), 2);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(queue.Pop().Width(), i);
  EXPECT_TRUE(queue.Empty());
  EXPECT_TRUE(queue.Push(vcl::TBitmap(4, 4))) << "room again once the queue has run";
  queue.ResetMissed();
  EXPECT_EQ(queue.Missed(), 0);
}

TEST(CaptureQueue, KeepsAtMostOneGigabyte) {
  CaptureQueue queue;
  const std::uint64_t wide4k = CaptureBytes(3840, 2160);  // 24 MB
  EXPECT_TRUE(queue.HasRoomFor(CaptureQueue::kMostBytes));
  EXPECT_FALSE(queue.HasRoomFor(CaptureQueue::kMostBytes + 1));
  ASSERT_TRUE(queue.Push(vcl::TBitmap(3840, 2160)));
  EXPECT_TRUE(queue.HasRoomFor(CaptureQueue::kMostBytes - wide4k));
  EXPECT_FALSE(queue.HasRoomFor(CaptureQueue::kMostBytes - wide4k + 1));
  queue.Pop();
  EXPECT_TRUE(queue.HasRoomFor(CaptureQueue::kMostBytes)) << "a picture taken out gives its bytes back";
  EXPECT_EQ(CaptureBytes(3, -2), 24u) << "rows padded to four bytes, bottom-up heights counted";
}

}  // namespace
