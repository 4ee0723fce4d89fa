#include "capture/CaptureQueue.h"

#include <utility>

std::uint64_t CaptureBytes(int width, int height) {
  return std::uint64_t{vcl::DibRowBytes(width, 3)} *
         static_cast<std::uint64_t>(height < 0 ? -height : height);
}

bool CaptureQueue::HasRoomFor(std::uint64_t bytes) const {
  return pictures_.size() < kMostPictures && bytes <= kMostBytes - bytes_;
}

bool CaptureQueue::Push(vcl::TBitmap&& picture) {
  const std::uint64_t bytes =
      std::uint64_t{picture.RowBytes()} * static_cast<std::uint64_t>(picture.Height());
  if (!HasRoomFor(bytes)) {
    ++missed_;
    return false;
  }
  bytes_ += bytes;
  pictures_.push_back(std::move(picture));
  return true;
}

vcl::TBitmap CaptureQueue::Pop() {
  vcl::TBitmap picture = std::move(pictures_.front());
  pictures_.pop_front();
  bytes_ -= std::uint64_t{picture.RowBytes()} * static_cast<std::uint64_t>(picture.Height());
  return picture;
}
