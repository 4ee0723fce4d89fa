#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "vcl/Bitmap.h"

// The pictures that wait their turn while a capture runs: one held up by a question to the
// user ("Create folder?", an error box) may wait for minutes, and each picture of a 4K desktop
// holds some 25 to 50 MB. At most 8 pictures or 1 GB wait, whichever comes first; a picture
// beyond that is not kept but counted, so that the user can be told how many were missed.
class CaptureQueue {
 public:
  static constexpr std::size_t kMostPictures = 8;
  static constexpr std::uint64_t kMostBytes = std::uint64_t{1} << 30;

  // Whether a picture of that many bytes would be kept now.
  bool HasRoomFor(std::uint64_t bytes) const;
  // Keeps the picture when there is room (true); otherwise counts it as missed.
  bool Push(vcl::TBitmap&& picture);
  // Counts a picture that was not even copied because there was no room for it.
  void CountMissed() { ++missed_; }

  bool Empty() const { return pictures_.empty(); }
  // The picture that waited longest; the queue must not be empty.
  vcl::TBitmap Pop();

  // Pictures missed since the queue last ran empty.
  int Missed() const { return missed_; }
  // Starts the count of missed pictures again (once the wait is over).
  void ResetMissed() { missed_ = 0; }

 private:
  std::deque<vcl::TBitmap> pictures_;
  std::uint64_t bytes_ = 0;
  int missed_ = 0;
};

// The bytes a picture of that size takes in the queue (24 bits per pixel).
std::uint64_t CaptureBytes(int width, int height);
