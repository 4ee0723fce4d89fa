#include "capture/CaptureQueue.h"

#include <utility>

namespace {

std::uint64_t BytesOf(const vcl::TBitmap& picture) {
  return std::uint64_t{picture.RowBytes()} * static_cast<std::uint64_t>(picture.Height());
}

}  // namespace

std::uint64_t CaptureBytes(int width, int height) {
  return std::uint64_t{vcl::DibRowBytes(width, 3)} *
         static_cast<std::uint64_t>(height < 0 ? -height : height);
}

bool CaptureQueue::HasRoomFor(std::uint64_t bytes) const {
  // The limit is for pictures that wait behind another; the next one to be saved always has room.
  if (!saving_ && pictures_.empty()) return true;
  return pictures_.size() < kMostPictures && bytes <= kMostBytes - bytes_;
}

bool CaptureQueue::Push(TakenPicture&& picture) {
  const std::uint64_t bytes = BytesOf(picture.picture);
  if (!HasRoomFor(bytes)) {
    ++missed_;
    return false;
  }
  bytes_ += bytes;
  pictures_.push_back(std::move(picture));
  return true;
}

TakenPicture CaptureQueue::Pop() {
  TakenPicture picture = std::move(pictures_.front());
  pictures_.pop_front();
  bytes_ -= BytesOf(picture.picture);
  return picture;
}

void CaptureQueue::SaveAll(const std::function<void(TakenPicture&)>& save) {
  if (saving_) return;
  struct Run {
    bool& saving;
    explicit Run(bool& flag) : saving(flag) { saving = true; }
    ~Run() { saving = false; }
  } run(saving_);
  struct Current {
    std::optional<TakenPicture>& current;
    bool& taken;
    void Reset() {
      current.reset();
      taken = false;
    }
    ~Current() { Reset(); }
  } current{current_, currentTaken_};
  while (!pictures_.empty()) {
    current_ = Pop();
    save(*current_);
    current.Reset();
  }
  missed_ = 0;
}

std::vector<TakenPicture> CaptureQueue::TakeUnsaved() {
  std::vector<TakenPicture> unsaved;
  if (current_ && !currentTaken_) {
    unsaved.push_back(std::move(*current_));
    currentTaken_ = true;
  }
  while (!pictures_.empty()) unsaved.push_back(Pop());
  return unsaved;
}

std::string UnsavedPicturesQuestion(int unsaved) {
  const std::string pictures = unsaved == 1 ? "1 picture has" : std::to_string(unsaved) + " pictures have";
  return pictures + " not been saved yet and will be lost. Unload Glimpso anyway?";
}
