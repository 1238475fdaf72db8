// The page's keys as BIOS words: position names through the window's tables, the layout's text
// with the key it was typed on.

#include "hosts/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

constexpr int kShift = PageModifiers::kShift;
constexpr int kCtrl = PageModifiers::kCtrl;
constexpr int kLeftAlt = PageModifiers::kLeftAlt;
constexpr int kRightAlt = PageModifiers::kRightAlt;
constexpr int kNumLock = PageModifiers::kNumLock;

KeyDown Stroke(std::uint8_t character, std::uint8_t scan) {
  return {KeyAction::kStroke, {character, scan}};
}
KeyDown Only(KeyAction action) {
  return {action, {}};
}

TEST(TranslatePageKey, PositionNamesAndTextGiveTheirBiosWords) {
  struct Row {
    const char* code;
    int modifiers;
    char32_t text;
    KeyDown expected;
  };
  const Row rows[] = {
      // Text keys: the layout's character on the US key's scan code.
      {"KeyA", 0, U'a', Stroke('a', 0x1E)},
      {"KeyA", kShift, U'A', Stroke('A', 0x1E)},
      {"KeyZ", 0, U'z', Stroke('z', 0x2C)},
      {"KeyQ", 0, U'a', Stroke('a', 0x10)},  // a French layout's A sits on the US Q
      {"Digit1", 0, U'&', Stroke('&', 0x02)},
      {"Digit0", kShift, U')', Stroke(')', 0x0B)},
      {"Space", 0, U' ', Stroke(' ', 0x39)},
      {"Slash", 0, U'/', Stroke('/', 0x35)},
      {"IntlBackslash", 0, U'<', Stroke('<', 0x56)},
      {"KeyE", kRightAlt, U'\u20AC', KeyDown{}},        // the euro sign: no CP437 code, no key
      {"Semicolon", 0, U'\u00E9', Stroke(0x82, 0x27)},  // e acute is CP437 0x82
      {"KeyQ", kRightAlt, U'@', Stroke('@', 0x10)},     // AltGr types the layout's character
      {"KeyA", 0, 0, KeyDown{}},                        // a dead key: its text comes later
      // Keys whose word is the key's own.
      {"Enter", 0, 0, Stroke(13, 0x1C)},
      {"NumpadEnter", 0, 0, Stroke(13, 0x1C)},
      {"Escape", 0, 0, Stroke(27, 0x01)},
      {"Backspace", 0, 0, Stroke(8, 0x0E)},
      {"Tab", 0, 0, Stroke(9, 0x0F)},
      {"Tab", kShift, 0, Stroke(0, 0x0F)},
      {"ArrowUp", 0, 0, Stroke(0, 72)},
      {"ArrowDown", 0, 0, Stroke(0, 80)},
      {"ArrowLeft", 0, 0, Stroke(0, 75)},
      {"ArrowRight", 0, 0, Stroke(0, 77)},
      {"Home", 0, 0, Stroke(0, 71)},
      {"End", 0, 0, Stroke(0, 79)},
      {"PageUp", 0, 0, Stroke(0, 73)},
      {"PageDown", 0, 0, Stroke(0, 81)},
      {"Insert", 0, 0, Stroke(0, 82)},
      {"Delete", 0, 0, Stroke(0, 83)},
      {"F1", 0, 0, Stroke(0, 59)},
      {"F10", 0, 0, Stroke(0, 68)},
      {"F11", 0, 0, Stroke(0, 133)},
      // The keypad: digits with Num Lock, the cursor keys printed on it without.
      {"Numpad7", kNumLock, U'7', Stroke('7', 0x47)},
      {"Numpad7", 0, 0, Stroke(0, 71)},
      {"Numpad5", 0, 0, KeyDown{}},
      {"NumpadAdd", 0, U'+', Stroke('+', 0x4E)},
      // Ctrl and left Alt.
      {"KeyA", kCtrl, U'a', Stroke(1, 0x1E)},
      {"KeyZ", kCtrl, U'z', Stroke(26, 0x2C)},
      {"KeyC", kCtrl, U'c', Only(KeyAction::kCtrlBreak)},
      {"Pause", kCtrl, 0, Only(KeyAction::kCtrlBreak)},
      {"Pause", 0, 0, KeyDown{}},
      {"Enter", kCtrl, 0, Stroke(10, 0x1C)},
      {"KeyX", kLeftAlt, U'x', Stroke(0, 0x2D)},
      // The page's own keys and keys the PC has none of.
      {"PrintScreen", 0, 0, Only(KeyAction::kSaveScreen)},
      {"F12", 0, 0,
       Only(KeyAction::kSaveScreen)},  // as in the window, where desktops take PrintScreen
      {"ShiftLeft", kShift, 0, KeyDown{}},
      {"ControlRight", kCtrl, 0, KeyDown{}},
      {"Lang1", 0, 0, KeyDown{}},
      {"Key", 0, U'a', KeyDown{}},
      {"KeyAA", 0, U'a', KeyDown{}},
      {"F13", 0, 0, KeyDown{}},
      {"", 0, U'a', KeyDown{}},
  };
  for (const Row& row : rows) {
    const KeyDown got = TranslatePageKey(row.code, row.modifiers, row.text);
    EXPECT_EQ(got, row.expected) << row.code << " modifiers " << row.modifiers << " text "
                                 << static_cast<std::uint32_t>(row.text) << ": action "
                                 << static_cast<int>(got.action) << " word "
                                 << int{got.stroke.character} << "/" << int{got.stroke.scan};
  }
}

// The key `n` keys after `first` in the enumeration's order.
PhysicalKey After(PhysicalKey first, int n) {
  return static_cast<PhysicalKey>(static_cast<int>(first) + n);
}

TEST(PhysicalKeyByCode, EveryLetterDigitAndFunctionKeyHasItsKey) {
  for (int i = 0; i < 26; ++i) {
    std::string code = "Key";  // built step by step: GCC 12 misreads a joined temporary as overlap
    code.push_back(static_cast<char>('A' + i));
    EXPECT_EQ(PhysicalKeyByCode(code), After(PhysicalKey::kA, i)) << code;
  }
  struct Run {
    std::vector<const char*> codes;
    PhysicalKey first;  // the first code's key; the others follow it in order
  };
  const Run runs[] = {
      // The digits run 1 to 9 and then 0 on the keyboard, as the physical keys do.
      {{"Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
        "Digit0"},
       PhysicalKey::k1},
      {{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"},
       PhysicalKey::kF1},
  };
  for (const Run& run : runs) {
    for (std::size_t i = 0; i < run.codes.size(); ++i) {
      EXPECT_EQ(PhysicalKeyByCode(run.codes[i]), After(run.first, static_cast<int>(i)))
          << run.codes[i];
    }
  }
}

}  // namespace
}  // namespace pc
