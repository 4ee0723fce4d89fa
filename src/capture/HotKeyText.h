#pragma once

#include <optional>
#include <string>
#include <string_view>

// A key combination as RegisterHotKey takes it, and its text as the settings store it:
// "Ctrl+Shift+F12", the modifiers Ctrl, Alt, Shift and Win joined by "+" before one key name.
// The numbers are Win32's own (MOD_* and the virtual-key codes), spelled out here so that the
// text's rules build and are tested without windows.h.
namespace HotKeys {

inline constexpr unsigned kAlt = 0x1;    // MOD_ALT
inline constexpr unsigned kCtrl = 0x2;   // MOD_CONTROL
inline constexpr unsigned kShift = 0x4;  // MOD_SHIFT
inline constexpr unsigned kWin = 0x8;    // MOD_WIN

struct HotKey {
  unsigned modifiers = 0;  // kAlt, kCtrl, kShift, kWin
  unsigned key = 0;        // the virtual-key code; 0: no capture key at all
  bool None() const { return key == 0; }
  friend bool operator==(const HotKey&, const HotKey&) = default;
};

// The combination a text names, case ignored and blanks around each part too; the empty text
// (or blanks) is no key, HotKey{}. Nothing when the text names no key: modifiers alone, an
// unknown name, two keys, a modifier twice or after the key, an empty part ("Ctrl++A").
std::optional<HotKey> ParseHotKey(std::string_view text);

// The text of a combination, modifiers in the order Ctrl, Alt, Shift, Win; empty for no key.
// A key without a name of its own (a punctuation key of one keyboard layout) is written "Key"
// and its code in two hex digits ("KeyBA"), which ParseHotKey reads back.
std::string HotKeyText(const HotKey& hotKey);

// The value of the system's hot-key control (HKM_GETHOTKEY, HKM_SETHOTKEY): the key in the low
// byte, and in the high byte HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4 and HOTKEYF_EXT 8
// (an extended key: the arrows and the block above them, not their number-pad twins). The
// control knows no Win modifier: it is left out. A value of modifiers alone gives a key of 0
// with those modifiers, which names no key.
HotKey FromControlValue(unsigned value);
unsigned ControlValueOf(const HotKey& hotKey);

// Whether the combination would take a key that types text from every program: a letter, digit,
// blank, Enter, Tab, Backspace, a number-pad or punctuation key with no modifier but Shift.
// Such a combination is refused as a capture key.
bool TakesATypingKey(const HotKey& hotKey);

// The text shown and stored when nothing else is chosen.
inline constexpr char kDefaultCaptureKey[] = "Ctrl+Shift+F12";

// "The capture key Ctrl+Shift+F12 is taken by another program; choose another on Settings"
std::string CaptureKeyTakenText(const HotKey& hotKey);

}  // namespace HotKeys
