#include "capture/CaptureQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TakenPicture Picture(int width, int height = 1) {
  return {vcl::TBitmap(width, height), {}};
}

TEST(CaptureQueue, KeepsAtMostEightPicturesInTheirOrderAndCountsTheRest) {
  CaptureQueue queue;
  for (int i = 1; i <= 10; ++i) queue.Push(Picture(i));
  EXPECT_EQ(queue.Missed(), 2);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(queue.Pop().picture.Width(), i);
  EXPECT_TRUE(queue.Empty());
  EXPECT_TRUE(queue.Push(Picture(4, 4))) << "room again once the queue has run";
  queue.SaveAll([](TakenPicture&) {});
  EXPECT_EQ(queue.Missed(), 0) << "a run that empties the queue starts the count again";
}

TEST(CaptureQueue, KeepsAtMostOneGigabyteBehindAnother) {
  CaptureQueue queue;
  const std::uint64_t wide4k = CaptureBytes(3840, 2160);  // 24 MB
  EXPECT_TRUE(queue.HasRoomFor(4 * CaptureQueue::kMostBytes)) << "a picture with none ahead does not wait";
  ASSERT_TRUE(queue.Push(Picture(3840, 2160)));
  EXPECT_TRUE(queue.HasRoomFor(CaptureQueue::kMostBytes - wide4k));
  EXPECT_FALSE(queue.HasRoomFor(CaptureQueue::kMostBytes - wide4k + 1));
  queue.Pop();
  EXPECT_TRUE(queue.HasRoomFor(4 * CaptureQueue::kMostBytes)) << "a picture taken out gives its bytes back";
  EXPECT_EQ(CaptureBytes(3, -2), 24u) << "rows padded to four bytes, bottom-up heights counted";
}

// While one picture is being saved (its question open), the next waits behind it: the limit
// holds for it even though the queue itself is empty.
TEST(CaptureQueue, ThePictureBehindTheOneBeingSavedWaits) {
  CaptureQueue queue;
  queue.Push(Picture(1));
  bool roomForHuge = true, roomForSmall = false;
  queue.SaveAll([&](TakenPicture&) {
    roomForHuge = queue.HasRoomFor(CaptureQueue::kMostBytes + 1);
    roomForSmall = queue.HasRoomFor(CaptureBytes(3840, 2160));
  });
  EXPECT_FALSE(roomForHuge);
  EXPECT_TRUE(roomForSmall);
}

// The clock of a test: each taking reads it, each save records what the picture brought.
struct Desk {
  CaptureQueue queue;
  int clock = 0;  // seconds
  std::vector<std::string> saved;

  void Take(int width, const char* where) {
    TakenPicture picture = Picture(width);
    picture.taken.moment.utc.second = clock;
    picture.taken.position.line = where;
    queue.Push(std::move(picture));
  }
  void Save(const TakenPicture& picture) {
    saved.push_back(std::to_string(picture.picture.Width()) + " taken at " +
                    std::to_string(picture.taken.moment.utc.second) + " " + picture.taken.position.line +
                    ", saved at " + std::to_string(clock));
  }
};

// The first picture's save waits 30 s for the user's answer to "Create folder?"; a second one is
// taken meanwhile (the question runs the message loop) and waits its turn. Each file tells the
// moment and the place of its own taking.
TEST(CaptureQueue, APictureThatWaitsKeepsTheMomentAndPlaceOfItsTaking) {
  Desk desk;
  desk.clock = 1;
  desk.Take(1, "over EHAM");
  desk.queue.SaveAll([&](TakenPicture& picture) {
    if (picture.picture.Width() == 1) {
      desk.clock = 5;
      desk.Take(2, "over EHLE");
      desk.queue.SaveAll([&](TakenPicture&) { desk.saved.push_back("a second run"); });
      desk.clock = 31;  // the answer
    }
    desk.Save(picture);
    ++desk.clock;
  });
  EXPECT_EQ(desk.saved, (std::vector<std::string>{"1 taken at 1 over EHAM, saved at 31",
                                                  "2 taken at 5 over EHLE, saved at 32"}));
  EXPECT_FALSE(desk.queue.Saving());
}

// An error in one save ends the run; the pictures behind it wait for the next one.
TEST(CaptureQueue, AnErrorEndsTheRunAndLeavesTheRestWaiting) {
  CaptureQueue queue;
  queue.Push(Picture(1));
  queue.Push(Picture(2));
  EXPECT_THROW(queue.SaveAll([](TakenPicture&) { throw std::runtime_error("disk full"); }),
               std::runtime_error);
  EXPECT_FALSE(queue.Saving());
  std::vector<int> widths;
  queue.SaveAll([&](TakenPicture& picture) { widths.push_back(picture.picture.Width()); });
  EXPECT_EQ(widths, std::vector<int>{2});
}

// The session ends while the first picture's save waits for an answer and two more wait behind
// it: all three are handed over, the one under way first, and none is saved twice.
TEST(CaptureQueue, AnEndingTakesThePictureUnderWayAndThoseBehindIt) {
  CaptureQueue queue;
  queue.Push(Picture(1));
  std::vector<int> rescued, saved;
  int unsavedDuringQuestion = 0;
  queue.SaveAll([&](TakenPicture& picture) {
    if (picture.picture.Width() == 1) {
      queue.Push(Picture(2));
      queue.Push(Picture(3));
      unsavedDuringQuestion = queue.Unsaved();
      for (TakenPicture& taken : queue.TakeUnsaved()) rescued.push_back(taken.picture.Width());
      EXPECT_EQ(queue.Unsaved(), 0);
    }
    saved.push_back(picture.picture.Width());
  });
  EXPECT_EQ(unsavedDuringQuestion, 3);
  EXPECT_EQ(rescued, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(saved, std::vector<int>{0}) << "the save under way finds its picture handed over";
  EXPECT_EQ(queue.Unsaved(), 0);
}

}  // namespace
