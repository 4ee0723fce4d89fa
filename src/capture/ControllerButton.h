#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game-controller button that takes a capture, and the presses read from a controller's
// reports: the pure part, which the raw-input reader (components/ControllerInput) feeds.
namespace Controllers {

// What tells a kind of controller from another across unplugging and plugging it in again, on
// whichever port: its USB (or Bluetooth) vendor and product numbers.
struct DeviceIdentity {
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  friend bool operator==(const DeviceIdentity&, const DeviceIdentity&) = default;
};

// A button of a controller, numbered from 1 as Windows' game controller settings number them.
struct ButtonChoice {
  DeviceIdentity device;
  int button = 0;  // 0: no button
  bool None() const { return button == 0; }
  friend bool operator==(const ButtonChoice&, const ButtonChoice&) = default;
};

inline constexpr int kMostButtons = 128;

// The stored text of a button: "046D:C215 button 3", vendor and product in four hex digits
// each, as Device Manager shows them; empty for none.
std::string CaptureButtonText(const ButtonChoice& choice);
// Reads that text back, case and blanks around the parts ignored; the empty text is
// ButtonChoice{}. Nothing for anything else.
std::optional<ButtonChoice> ParseCaptureButton(std::string_view text);

// A contact bounces for a few milliseconds: a button that comes down again sooner than this
// after it went up is still the same press.
inline constexpr std::uint64_t kDebounceMs = 40;

// The presses of one controller's buttons, from its reports of which buttons are down. A press
// is the moment a button goes down; one held down is one press however many reports repeat it.
// A button down in the first report (held while the controller was plugged in, or when the
// reading began) is no press until it has been up.
class ButtonEdges {
 public:
  // The buttons that went down with this report, given those down now (numbers 1 to
  // kMostButtons; others are ignored) and the report's time.
  std::vector<int> Report(const std::vector<int>& down, std::uint64_t nowMs);

 private:
  struct Button {
    bool down = false;
    std::uint64_t upSince = 0;
  };
  bool firstReport_ = true;
  std::map<int, Button> buttons_;  // every button seen down so far
};

// The presses of every controller plugged in, each kept apart by the system's handle for it. A
// controller unplugged is forgotten; plugged in again it starts as new.
class ControllerPresses {
 public:
  std::vector<ButtonChoice> Report(std::uint64_t device, const DeviceIdentity& identity,
                                   const std::vector<int>& down, std::uint64_t nowMs);
  void Removed(std::uint64_t device) { devices_.erase(device); }

 private:
  std::map<std::uint64_t, ButtonEdges> devices_;
};

}  // namespace Controllers
