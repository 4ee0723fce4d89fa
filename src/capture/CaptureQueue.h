#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "capture/TakenPicture.h"

// The pictures that wait their turn while a capture runs: one held up by a question to the
// user ("Create folder?", an error box) may wait for minutes, and each picture of a 4K desktop
// holds some 25 to 50 MB. At most 8 pictures or 1 GB wait behind another, whichever comes first;
// a picture beyond that is not kept but counted, so that the user can be told how many were
// missed. A picture with none ahead of it is always kept, however large: it does not wait.
// Each picture waits with the moment it was taken, which is the moment its file tells.
class CaptureQueue {
 public:
  static constexpr std::size_t kMostPictures = 8;
  static constexpr std::uint64_t kMostBytes = std::uint64_t{1} << 30;

  // Whether a picture of that many bytes would be kept now: always when none is being saved or
  // waits.
  bool HasRoomFor(std::uint64_t bytes) const;
  // Keeps the picture when there is room (true); otherwise counts it as missed.
  bool Push(TakenPicture&& picture);
  // Counts a picture that was not even copied because there was no room for it.
  void CountMissed() { ++missed_; }

  bool Empty() const { return pictures_.empty(); }
  // The picture that waited longest; the queue must not be empty.
  TakenPicture Pop();

  // Hands the pictures to save one at a time, oldest first, until none waits, then starts the
  // count of missed pictures again. save may run the message loop (a question), and so take
  // further pictures: they are saved in the same run, after it. A call from within save returns
  // at once; an error from save ends the run and leaves the pictures after it waiting.
  void SaveAll(const std::function<void(TakenPicture&)>& save);
  // A run of SaveAll is under way.
  bool Saving() const { return saving_; }

  // Pictures missed since the queue last ran empty.
  int Missed() const { return missed_; }

  // The pictures not yet saved: those that wait and the one whose save is under way.
  int Unsaved() const { return static_cast<int>(pictures_.size()) + (current_ && !currentTaken_ ? 1 : 0); }
  // Hands over every unsaved picture, oldest first, for a save that cannot wait (the session
  // ends): the save under way then finds its picture empty.
  std::vector<TakenPicture> TakeUnsaved();

 private:
  std::deque<TakenPicture> pictures_;
  // The picture whose save is under way, kept here rather than on the stack of the save so that
  // an ending can still reach it while the save waits for an answer.
  std::optional<TakenPicture> current_;
  bool currentTaken_ = false;  // handed over by TakeUnsaved
  std::uint64_t bytes_ = 0;
  int missed_ = 0;
  bool saving_ = false;
};

// The bytes a picture of that size takes in the queue (24 bits per pixel).
std::uint64_t CaptureBytes(int width, int height);

// The question before an ending that would lose pictures not saved yet.
std::string UnsavedPicturesQuestion(int unsaved);
