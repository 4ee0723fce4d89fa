#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

// Keeps asking windows of another process whether they answer, while that process works: each
// window gets WM_NULL with a 50 ms time-out, again and again from a thread of its own, and the
// probe keeps the longest time that window went without an answer. A window thread that does
// slow work itself goes silent that long; one that leaves the work to its workers answers within
// milliseconds.
class ResponsivenessProbe {
 public:
  // The longest silence the tests allow.
  static constexpr long long kMostSilenceMs = 250;

  struct Window {
    std::string name;  // for the report
    HWND handle = nullptr;
  };
  explicit ResponsivenessProbe(std::vector<Window> windows);
  ~ResponsivenessProbe();
  ResponsivenessProbe(const ResponsivenessProbe&) = delete;
  ResponsivenessProbe& operator=(const ResponsivenessProbe&) = delete;

  // Stops the pinging (once) and gives, per window, the longest silence in milliseconds, in the
  // order of the windows given.
  std::vector<long long> Stop();
  // "main window 12 ms (from 310 ms), clipboard window 8 ms (from 40 ms)": each window's longest
  // silence and when it began, counted from the probe's start, for the test's output.
  std::string Report();

 private:
  struct Pinger {
    Window window;
    std::atomic<long long> worstMs{0};
    std::atomic<long long> worstFromMs{0};
    std::thread thread;
  };
  void Ping(Pinger& pinger);

  const std::chrono::steady_clock::time_point started_;
  std::atomic<bool> stop_{false};
  std::vector<std::unique_ptr<Pinger>> pingers_;
  std::vector<long long> worst_;
};

}  // namespace e2e
