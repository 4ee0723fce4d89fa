#include "capture/HotKeyText.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

namespace HotKeys {

namespace {

struct Name {
  const char* text;
  unsigned key;
};

// Keys whose name is the same on every keyboard layout. Letters, digits and function keys are
// made below.
constexpr std::array kNames{
    Name{"Backspace", 0x08}, Name{"Tab", 0x09},      Name{"Enter", 0x0D},       Name{"Pause", 0x13},
    Name{"Esc", 0x1B},       Name{"Space", 0x20},    Name{"PageUp", 0x21},      Name{"PageDown", 0x22},
    Name{"End", 0x23},       Name{"Home", 0x24},     Name{"Left", 0x25},        Name{"Up", 0x26},
    Name{"Right", 0x27},     Name{"Down", 0x28},     Name{"PrintScreen", 0x2C}, Name{"Insert", 0x2D},
    Name{"Delete", 0x2E},    Name{"Multiply", 0x6A}, Name{"Add", 0x6B},         Name{"Subtract", 0x6D},
    Name{"Decimal", 0x6E},   Name{"Divide", 0x6F},   Name{"NumLock", 0x90},     Name{"ScrollLock", 0x91},
};

constexpr std::array<std::pair<const char*, unsigned>, 4> kModifiers{
    {{"Ctrl", kCtrl}, {"Alt", kAlt}, {"Shift", kShift}, {"Win", kWin}}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view Trimmed(std::string_view part) {
  while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
  while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
  return part;
}

// A number of one to two digits with nothing else, within [low, high].
std::optional<unsigned> SmallNumber(std::string_view digits, unsigned low, unsigned high) {
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (digits.size() == 2 && digits[0] == '0') return std::nullopt;
  return value >= low && value <= high ? std::optional<unsigned>(value) : std::nullopt;
}

std::optional<unsigned> HexByte(std::string_view digits) {
  if (digits.size() != 2) return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : std::isxdigit(static_cast<unsigned char>(c))
                      ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                      : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

bool IsModifierKey(unsigned key) {
  // Shift, Ctrl, Alt and their left and right forms, and the two Windows keys.
  return key == 0x10 || key == 0x11 || key == 0x12 || (key >= 0xA0 && key <= 0xA5) || key == 0x5B ||
         key == 0x5C;
}

std::optional<unsigned> KeyOfName(std::string_view name) {
  if (name.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<unsigned>(c);
    return std::nullopt;
  }
  for (const Name& n : kNames)
    if (SameIgnoringCase(name, n.text)) return n.key;
  if (name[0] == 'F' || name[0] == 'f')
    if (const auto n = SmallNumber(name.substr(1), 1, 24)) return 0x70 + *n - 1;
  if (name.size() == 7 && SameIgnoringCase(name.substr(0, 6), "NumPad"))
    if (const auto n = SmallNumber(name.substr(6), 0, 9)) return 0x60 + *n;
  if (name.size() == 5 && SameIgnoringCase(name.substr(0, 3), "Key"))
    if (const auto key = HexByte(name.substr(3)); key && *key != 0 && !IsModifierKey(*key)) return key;
  return std::nullopt;
}

std::string NameOfKey(unsigned key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  for (const Name& n : kNames)
    if (n.key == key) return n.text;
  char name[16];
  if (key >= 0x70 && key <= 0x87)
    std::snprintf(name, sizeof name, "F%u", key - 0x70 + 1);
  else if (key >= 0x60 && key <= 0x69)
    std::snprintf(name, sizeof name, "NumPad%u", key - 0x60);
  else
    std::snprintf(name, sizeof name, "Key%02X", key & 0xFF);
  return name;
}

}  // namespace

std::optional<HotKey> ParseHotKey(std::string_view text) {
  if (Trimmed(text).empty()) return HotKey{};
  HotKey result;
  bool haveKey = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = text.find('+', start);
    const std::string_view part =
        Trimmed(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
    if (part.empty() || haveKey) return std::nullopt;
    unsigned modifier = 0;
    for (const auto& [name, bit] : kModifiers)
      if (SameIgnoringCase(part, name)) modifier = bit;
    if (modifier == 0 && SameIgnoringCase(part, "Control")) modifier = kCtrl;
    if (modifier != 0) {
      if (result.modifiers & modifier) return std::nullopt;
      result.modifiers |= modifier;
    } else {
      const std::optional<unsigned> key = KeyOfName(part);
      if (!key) return std::nullopt;
      result.key = *key;
      haveKey = true;
    }
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  if (!haveKey) return std::nullopt;
  return result;
}

std::string HotKeyText(const HotKey& hotKey) {
  if (hotKey.None()) return "";
  std::string text;
  for (const auto& [name, bit] : kModifiers)
    if (hotKey.modifiers & bit) {
      text += name;
      text += '+';
    }
  return text += NameOfKey(hotKey.key);
}

namespace {

constexpr unsigned kControlShift = 0x1, kControlCtrl = 0x2, kControlAlt = 0x4, kControlExtended = 0x8;

bool IsExtendedKey(unsigned key) {
  return (key >= 0x21 && key <= 0x28) || key == 0x2D || key == 0x2E || key == 0x6F || key == 0x90;
}

}  // namespace

HotKey FromControlValue(unsigned value) {
  const unsigned flags = (value >> 8) & 0xFF;
  HotKey key{0, value & 0xFF};
  if (flags & kControlShift) key.modifiers |= kShift;
  if (flags & kControlCtrl) key.modifiers |= kCtrl;
  if (flags & kControlAlt) key.modifiers |= kAlt;
  if (IsModifierKey(key.key)) key.key = 0;
  return key;
}

unsigned ControlValueOf(const HotKey& hotKey) {
  unsigned flags = 0;
  if (hotKey.modifiers & kShift) flags |= kControlShift;
  if (hotKey.modifiers & kCtrl) flags |= kControlCtrl;
  if (hotKey.modifiers & kAlt) flags |= kControlAlt;
  if (IsExtendedKey(hotKey.key)) flags |= kControlExtended;
  return (flags << 8) | (hotKey.key & 0xFF);
}

bool TakesATypingKey(const HotKey& hotKey) {
  if (hotKey.None() || (hotKey.modifiers & ~kShift) != 0) return false;
  const unsigned k = hotKey.key;
  return (k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z') || k == 0x20 || k == 0x0D || k == 0x09 ||
         k == 0x08 || (k >= 0x60 && k <= 0x6F) || (k >= 0xBA && k <= 0xF5);
}

std::string CaptureKeyTakenText(const HotKey& hotKey) {
  std::string text = "The capture key ";
  text += HotKeyText(hotKey);
  return text += " is taken by another program; choose another on Settings";
}

}  // namespace HotKeys
