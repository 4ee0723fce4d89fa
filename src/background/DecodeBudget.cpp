#include "background/DecodeBudget.h"

#include <algorithm>
#include <utility>

std::uint64_t DecodeBudget::Held() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

bool DecodeBudget::Reserve(std::uint64_t bytes, const std::atomic<bool>* cancel, Reservation& reservation) {
  using namespace std::chrono_literals;
  bytes = std::min(bytes, total_);
  std::unique_lock<std::mutex> lock(mutex_);
  while (held_ + bytes > total_) {
    if (cancel && *cancel) return false;
    released_.wait_for(lock, 5ms);
  }
  if (cancel && *cancel) return false;
  held_ += bytes;
  lock.unlock();
  reservation = Reservation(this, bytes);
  return true;
}

void DecodeBudget::Give(std::uint64_t bytes) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ -= bytes;
  }
  released_.notify_all();
}

DecodeBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

DecodeBudget::Reservation& DecodeBudget::Reservation::operator=(Reservation&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

DecodeBudget::Reservation::~Reservation() {
  Release();
}

void DecodeBudget::Reservation::Release() {
  if (budget_) budget_->Give(bytes_);
  budget_ = nullptr;
  bytes_ = 0;
}

DecodeBudget& PictureDecodeBudget() {
  static DecodeBudget budget(std::uint64_t{1} << 30);
  return budget;
}
