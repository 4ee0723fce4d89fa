// DecodeBudget: the memory that all decodes of a program share.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A decode reserves what its header says it will take before it allocates anything large, and
// gives it back when it ends. A reservation waits while others hold too much for it to fit (an
// abandoned decode holds its memory until it reaches its next cancel check), so that however
// many decodes are started, together they never hold more than the budget.
class DecodeBudget {
 public:
  explicit DecodeBudget(std::uint64_t bytes) : total_(bytes) {}
  DecodeBudget(const DecodeBudget&) = delete;
  DecodeBudget& operator=(const DecodeBudget&) = delete;

  std::uint64_t Total() const { return total_; }
  std::uint64_t Held() const;

  class Reservation {
   public:
    Reservation() = default;
    Reservation(Reservation&& other) noexcept;
    Reservation& operator=(Reservation&& other) noexcept;
    ~Reservation();

   private:
    friend class DecodeBudget;
    Reservation(DecodeBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
    void Release();
    DecodeBudget* budget_ = nullptr;
    std::uint64_t bytes_ = 0;
  };

  // Waits until the bytes fit beside what the others hold (at most the whole budget: the caller
  // refuses a larger picture first), and reserves them; nothing when the flag is set before.
  // The flag is looked at every few milliseconds.
  [[nodiscard]] bool Reserve(std::uint64_t bytes, const std::atomic<bool>* cancel, Reservation& reservation);

 private:
  void Give(std::uint64_t bytes);

  const std::uint64_t total_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::uint64_t held_ = 0;
};

// The budget of the decodes that the windows start (the preview's and the viewer's):
// kJpegDecodeBudget, 1 GB.
DecodeBudget& PictureDecodeBudget();
