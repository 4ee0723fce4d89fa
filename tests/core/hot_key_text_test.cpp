#include "capture/HotKeyText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using HotKeys::HotKey;
using HotKeys::ParseHotKey;

TEST(HotKeyText, ReadsAndWritesBackTheCanonicalText) {
  struct Case {
    std::string text;
    HotKey key;
    const char* written;  // the canonical text, when it differs from the one read
  } cases[] = {
      {"Ctrl+Shift+F12", {HotKeys::kCtrl | HotKeys::kShift, 0x7B}, nullptr},
      {"Alt+F11", {HotKeys::kAlt, 0x7A}, nullptr},
      {"ctrl+shift+f12", {HotKeys::kCtrl | HotKeys::kShift, 0x7B}, "Ctrl+Shift+F12"},
      {" Shift + Ctrl + F12 ", {HotKeys::kCtrl | HotKeys::kShift, 0x7B}, "Ctrl+Shift+F12"},
      {"Control+Alt+Shift+Win+S",
       {HotKeys::kCtrl | HotKeys::kAlt | HotKeys::kShift | HotKeys::kWin, 'S'},
       "Ctrl+Alt+Shift+Win+S"},
      {"F24", {0, 0x87}, nullptr},
      {"Win+0", {HotKeys::kWin, '0'}, nullptr},
      {"Ctrl+NumPad7", {HotKeys::kCtrl, 0x67}, nullptr},
      {"Alt+PrintScreen", {HotKeys::kAlt, 0x2C}, nullptr},
      {"Shift+pageup", {HotKeys::kShift, 0x21}, "Shift+PageUp"},
      {"Ctrl+KeyBA", {HotKeys::kCtrl, 0xBA}, nullptr},  // a layout's punctuation key, by its code
      {"Ctrl+keyba", {HotKeys::kCtrl, 0xBA}, "Ctrl+KeyBA"},
      {"", {}, nullptr},
      {"   ", {}, ""},
  };
  for (const Case& c : cases) {
    const std::optional<HotKey> key = ParseHotKey(c.text);
    ASSERT_TRUE(key) << c.text;
    EXPECT_EQ(*key, c.key) << c.text;
    const std::string written = HotKeys::HotKeyText(*key);
    EXPECT_EQ(written, c.written ? c.written : c.text) << c.text;
    EXPECT_EQ(ParseHotKey(written), key) << c.text;
  }
}

TEST(HotKeyText, RefusesTextsThatNameNoSingleKey) {
  for (const char* text :
       {"Ctrl", "Ctrl+Shift", "Ctrl+", "+F12", "Ctrl++A", "F12+Ctrl", "Ctrl+A+B", "Ctrl+Ctrl+A", "F0", "F25",
        "F012", "Hyper+A", "Ctrl+Escape!", "NumPad10", "Key", "KeyZZ", "Key00", "Key11", "Ctrl+\xC3\xA9"}) {
    EXPECT_EQ(ParseHotKey(text), std::nullopt) << text;
  }
}

TEST(HotKeyText, EveryCodeThatIsNoModifierWritesATextThatReadsBack) {
  for (unsigned key = 1; key < 256; ++key) {
    const HotKey hotKey{HotKeys::kAlt, key};
    const std::optional<HotKey> read = ParseHotKey(HotKeys::HotKeyText(hotKey));
    const bool modifierKey = key == 0x10 || key == 0x11 || key == 0x12 || (key >= 0xA0 && key <= 0xA5) ||
                             key == 0x5B || key == 0x5C;
    if (modifierKey)
      EXPECT_EQ(read, std::nullopt) << key;
    else
      EXPECT_EQ(read, hotKey) << key << " " << HotKeys::HotKeyText(hotKey);
  }
}

TEST(HotKeyText, TakenMessageNamesTheKey) {
  EXPECT_EQ(HotKeys::CaptureKeyTakenText(*ParseHotKey(HotKeys::kDefaultCaptureKey)),
            "The capture key Ctrl+Shift+F12 is taken by another program; choose another on Settings");
}

TEST(HotKeyText, TheHotKeyControlsValueHasItsOwnModifierBitsAndNoWin) {
  struct Case {
    unsigned value;
    const char* text;
  } cases[] = {
      {0x037B, "Ctrl+Shift+F12"},  // HOTKEYF_CONTROL | HOTKEYF_SHIFT, VK_F12
      {0x047A, "Alt+F11"},
      {0x0941, "Shift+A"},      // the extended flag of a letter is ignored
      {0x0A21, "Ctrl+PageUp"},  // the block's PageUp, HOTKEYF_EXT
      {0x0000, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotKeys::HotKeyText(HotKeys::FromControlValue(c.value)), c.text) << c.value;
    if (c.value != 0x0941) {
      EXPECT_EQ(HotKeys::ControlValueOf(*ParseHotKey(c.text)), c.value) << c.text;
    }
  }
  // Modifiers alone name no key; the Win modifier is not the control's.
  EXPECT_EQ(HotKeys::FromControlValue(0x0200), (HotKey{HotKeys::kCtrl, 0}));
  EXPECT_EQ(HotKeys::ControlValueOf(*ParseHotKey("Win+Ctrl+F1")), 0x0270u);
}

TEST(HotKeyText, ACombinationThatWouldTakeATypingKeyIsTold) {
  struct Case {
    const char* text;
    bool typing;
  } cases[] = {{"A", true},
               {"Shift+A", true},
               {"7", true},
               {"Space", true},
               {"Shift+Enter", true},
               {"NumPad5", true},
               {"Add", true},
               {"KeyBA", true},
               {"Ctrl+A", false},
               {"Alt+Shift+7", false},
               {"Win+Space", false},
               {"F12", false},
               {"Shift+F12", false},
               {"Pause", false},
               {"PrintScreen", false},
               {"", false}};
  for (const Case& c : cases) EXPECT_EQ(HotKeys::TakesATypingKey(*ParseHotKey(c.text)), c.typing) << c.text;
}
