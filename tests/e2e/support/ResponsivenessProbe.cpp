#include "e2e/support/ResponsivenessProbe.h"

#include <memory>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kPingTimeoutMs = 50;

long long MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

}  // namespace

ResponsivenessProbe::ResponsivenessProbe(std::vector<Window> windows) : started_(Clock::now()) {
  for (Window& window : windows) {
    auto pinger = std::make_unique<Pinger>();
    pinger->window = std::move(window);
    pingers_.push_back(std::move(pinger));
  }
  for (auto& pinger : pingers_) pinger->thread = std::thread([this, p = pinger.get()] { Ping(*p); });
}

ResponsivenessProbe::~ResponsivenessProbe() {
  Stop();
}

void ResponsivenessProbe::Ping(Pinger& pinger) {
  Clock::time_point lastAnswer = Clock::now();
  while (!stop_) {
    DWORD_PTR result = 0;
    // Without SMTO_ABORTIFHUNG: a window that Windows counts as hung is exactly what is measured.
    const bool answered =
        SendMessageTimeoutW(pinger.window.handle, WM_NULL, 0, 0, SMTO_NORMAL, kPingTimeoutMs, &result) != 0;
    const Clock::time_point now = Clock::now();
    const long long silence = MsBetween(lastAnswer, now);
    if (silence > pinger.worstMs) {
      pinger.worstMs = silence;
      pinger.worstFromMs = MsBetween(started_, lastAnswer);
    }
    if (answered) {
      lastAnswer = now;
      Sleep(5);
    }
  }
}

std::vector<long long> ResponsivenessProbe::Stop() {
  if (!stop_.exchange(true)) {
    for (auto& pinger : pingers_) {
      pinger->thread.join();
      worst_.push_back(pinger->worstMs);
    }
  }
  return worst_;
}

std::string ResponsivenessProbe::Report() {
  const std::vector<long long> worst = Stop();
  std::string report;
  for (std::size_t i = 0; i < pingers_.size(); ++i)
    report += (i ? ", " : "") + pingers_[i]->window.name + " " + std::to_string(worst[i]) + " ms (from " +
              std::to_string(pingers_[i]->worstFromMs) + " ms)";
  return report;
}

}  // namespace e2e
