#include "capture/ControllerButton.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Controllers {

namespace {

std::string_view Trimmed(std::string_view part) {
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  return part;
}

std::optional<std::uint16_t> Hex4(std::string_view digits) {
  if (digits.size() != 4) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    const int lower = std::tolower(static_cast<unsigned char>(c));
    const int d = lower >= '0' && lower <= '9'   ? lower - '0'
                  : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10
                                                 : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::string CaptureButtonText(const ButtonChoice& choice) {
  if (choice.None()) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%04X button %d", choice.device.vendor, choice.device.product,
                choice.button);
  return text;
}

std::optional<ButtonChoice> ParseCaptureButton(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return ButtonChoice{};
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view device = text.substr(0, blank);
  std::string_view rest = Trimmed(text.substr(blank));
  constexpr std::string_view kWord = "button";
  if (device.size() != 9 || device[4] != ':' || rest.size() <= kWord.size()) return std::nullopt;
  for (std::size_t i = 0; i < kWord.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(rest[i])) != kWord[i]) return std::nullopt;
  rest = Trimmed(rest.substr(kWord.size()));
  const auto vendor = Hex4(device.substr(0, 4));
  const auto product = Hex4(device.substr(5));
  if (!vendor || !product || rest.empty() || rest.size() > 3 || rest[0] == '0') return std::nullopt;
  int button = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    button = button * 10 + (c - '0');
  }
  if (button < 1 || button > kMostButtons) return std::nullopt;
  return ButtonChoice{{*vendor, *product}, button};
}

std::vector<int> ButtonEdges::Report(const std::vector<int>& down, std::uint64_t nowMs) {
  std::vector<int> presses;
  for (auto& [number, button] : buttons_) {
    if (button.down && std::find(down.begin(), down.end(), number) == down.end()) {
      button.down = false;
      button.upSince = nowMs;
    }
  }
  for (int number : down) {
    if (number < 1 || number > kMostButtons) continue;
    const auto [at, isNew] = buttons_.try_emplace(number);
    Button& button = at->second;
    if (button.down) continue;
    button.down = true;
    // A button never seen down has been up since long before the first report, but one down
    // in the first report was held before the reading began.
    const bool bounce = !isNew && nowMs - button.upSince < kDebounceMs;
    if (!firstReport_ && !bounce) presses.push_back(number);
  }
  firstReport_ = false;
  std::sort(presses.begin(), presses.end());
  presses.erase(std::unique(presses.begin(), presses.end()), presses.end());
  return presses;
}

std::vector<ButtonChoice> ControllerPresses::Report(std::uint64_t device, const DeviceIdentity& identity,
                                                    const std::vector<int>& down, std::uint64_t nowMs) {
  std::vector<ButtonChoice> presses;
  for (int button : devices_[device].Report(down, nowMs)) presses.push_back({identity, button});
  return presses;
}

}  // namespace Controllers
