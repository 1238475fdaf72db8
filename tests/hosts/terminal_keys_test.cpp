// What the terminal sends, as BIOS words: curses' key codes, control characters, text.

#include "hosts/terminal/terminal_keys.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TerminalKey Stroke(std::uint8_t character, std::uint8_t scan) {
  return {TerminalKeyAction::kStroke, {character, scan}};
}
TerminalKey Only(TerminalKeyAction action) {
  return {action, {}};
}
TerminalKey History(HistoryMove move) {
  return {TerminalKeyAction::kHistory, {}, move};
}
TerminalKey Setting(SettingKey setting) {
  return {TerminalKeyAction::kSetting, {}, HistoryMove::kLive, setting};
}

constexpr bool kKeyCode = true;
constexpr bool kCharacter = false;

TEST(DecodeTerminalKey, KeysAndCharactersGiveTheirBiosWords) {
  struct Row {
    const char* name;
    bool is_key_code;
    std::uint32_t value;
    TerminalKey expected;
  };
  const Row rows[] = {
      // Extended keys: 0 and the scan code.
      {"Up", kKeyCode, KEY_UP, Stroke(0, 72)},
      {"Down", kKeyCode, KEY_DOWN, Stroke(0, 80)},
      {"Left", kKeyCode, KEY_LEFT, Stroke(0, 75)},
      {"Right", kKeyCode, KEY_RIGHT, Stroke(0, 77)},
      {"Home", kKeyCode, KEY_HOME, Stroke(0, 71)},
      {"End", kKeyCode, KEY_END, Stroke(0, 79)},
      {"PgUp", kKeyCode, KEY_PPAGE, Stroke(0, 73)},
      {"PgDn", kKeyCode, KEY_NPAGE, Stroke(0, 81)},
      {"Ins", kKeyCode, KEY_IC, Stroke(0, 82)},
      {"Del", kKeyCode, KEY_DC, Stroke(0, 83)},
      {"keypad Home", kKeyCode, KEY_A1, Stroke(0, 71)},
      {"keypad PgUp", kKeyCode, KEY_A3, Stroke(0, 73)},
      {"keypad End", kKeyCode, KEY_C1, Stroke(0, 79)},
      {"keypad PgDn", kKeyCode, KEY_C3, Stroke(0, 81)},
      {"Find for Home", kKeyCode, KEY_FIND, Stroke(0, 71)},
      {"Select for End", kKeyCode, KEY_SELECT, Stroke(0, 79)},
      {"Shift-Tab", kKeyCode, KEY_BTAB, Stroke(0, 15)},
      {"F1", kKeyCode, KEY_F(1), Stroke(0, 59)},
      {"F5", kKeyCode, KEY_F(5), Stroke(0, 63)},
      {"F6", kKeyCode, KEY_F(6), Stroke(0, 64)},
      {"F7: the PC's iCE colours", kKeyCode, KEY_F(7), Setting(SettingKey::kSwitchIceColours)},
      {"F8: full speed", kKeyCode, KEY_F(8), Setting(SettingKey::kFullSpeed)},
      {"F9: the next modem speed", kKeyCode, KEY_F(9), Setting(SettingKey::kFaster)},
      {"Shift-F9 (F21): the one before", kKeyCode, KEY_F(21), Setting(SettingKey::kSlower)},
      {"Shift-F8 (F20)", kKeyCode, KEY_F(20), Stroke(0, 91)},
      {"F10", kKeyCode, KEY_F(10), Stroke(0, 68)},
      {"F11", kKeyCode, KEY_F(11), Stroke(0, 133)},
      {"F12", kKeyCode, KEY_F(12), Stroke(0, 134)},
      {"Shift-F1 (F13)", kKeyCode, KEY_F(13), Stroke(0, 84)},
      {"Shift-F10 (F22)", kKeyCode, KEY_F(22), Stroke(0, 93)},
      {"Shift-F12 (F24)", kKeyCode, KEY_F(24), Stroke(0, 136)},
      {"Ctrl-F1 (F25)", kKeyCode, KEY_F(25), Stroke(0, 94)},
      {"Ctrl-F12 (F36)", kKeyCode, KEY_F(36), Stroke(0, 138)},
      {"F37 has no BIOS word", kKeyCode, KEY_F(37), Only(TerminalKeyAction::kNone)},
      {"a mouse event, the wheel's way", kKeyCode, KEY_MOUSE, Only(TerminalKeyAction::kMouse)},
      // Shift with the page keys looks back through the text history; the PC never sees them.
      {"Shift-PgUp", kKeyCode, KEY_SPREVIOUS, History(HistoryMove::kPageBack)},
      {"Shift-PgDn", kKeyCode, KEY_SNEXT, History(HistoryMove::kPageForward)},
      {"Shift-Home", kKeyCode, KEY_SHOME, History(HistoryMove::kOldest)},
      {"Shift-End", kKeyCode, KEY_SEND, History(HistoryMove::kLive)},
      // Keys with a character of their own, however the terminal sends them.
      {"Enter as CR", kCharacter, '\r', Stroke(13, 0x1C)},
      {"Enter as LF", kCharacter, '\n', Stroke(13, 0x1C)},
      {"keypad Enter", kKeyCode, KEY_ENTER, Stroke(13, 0x1C)},
      {"Backspace as DEL", kCharacter, 0x7F, Stroke(8, 0x0E)},
      {"Backspace as BS", kCharacter, 0x08, Stroke(8, 0x0E)},
      {"Backspace as a key code", kKeyCode, KEY_BACKSPACE, Stroke(8, 0x0E)},
      {"Tab", kCharacter, '\t', Stroke(9, 0x0F)},
      {"Esc", kCharacter, 0x1B, Stroke(27, 0x01)},
      // Ctrl with a letter: its control code and the letter's key.
      {"Ctrl-A", kCharacter, 0x01, Stroke(0x01, 0x1E)},
      {"Ctrl-P", kCharacter, 0x10, Stroke(0x10, 0x19)},
      {"Ctrl-S reaches the program", kCharacter, 0x13, Stroke(0x13, 0x1F)},
      {"Ctrl-Q", kCharacter, 0x11, Stroke(0x11, 0x10)},
      {"Ctrl-Y", kCharacter, 0x19, Stroke(0x19, 0x15)},
      {"Ctrl-@", kCharacter, 0x00, Stroke(0, 0x03)},
      {"Ctrl-\\", kCharacter, 0x1C, Stroke(0x1C, 0x2B)},
      {"Ctrl-]", kCharacter, 0x1D, Stroke(0x1D, 0x1B)},
      {"Ctrl-^", kCharacter, 0x1E, Stroke(0x1E, 0x07)},
      {"Ctrl-_", kCharacter, 0x1F, Stroke(0x1F, 0x0C)},
      // The terminal's own keys.
      {"Ctrl-C is Ctrl-Break", kCharacter, 0x03, Only(TerminalKeyAction::kCtrlBreak)},
      {"Ctrl-Z suspends", kCharacter, 0x1A, Only(TerminalKeyAction::kSuspend)},
      {"a new size", kKeyCode, KEY_RESIZE, Only(TerminalKeyAction::kResize)},
      // Text: ASCII with its US key, other characters as their CP437 code.
      {"a", kCharacter, 'a', Stroke('a', 0x1E)},
      {"Z", kCharacter, 'Z', Stroke('Z', 0x2C)},
      {"d", kCharacter, 'd', Stroke('d', 0x20)},
      {"M", kCharacter, 'M', Stroke('M', 0x32)},
      {"space", kCharacter, ' ', Stroke(' ', 0x39)},
      {"7", kCharacter, '7', Stroke('7', 0x08)},
      {"~", kCharacter, '~', Stroke('~', 0x29)},
      {"e acute", kCharacter, 0x00E9, Stroke(0x82, 0)},
      {"pound sign", kCharacter, 0x00A3, Stroke(0x9C, 0)},
      {"no-break space", kCharacter, 0x00A0, Stroke(0xFF, 0)},
      {"box drawing", kCharacter, 0x2554, Stroke(0xC9, 0)},
      {"a smiley would be a control code", kCharacter, 0x263A, Only(TerminalKeyAction::kNone)},
      {"the house would be DEL", kCharacter, 0x2302, Only(TerminalKeyAction::kNone)},
      {"a C1 control", kCharacter, 0x009B, Only(TerminalKeyAction::kNone)},
      {"the euro sign is not in CP437", kCharacter, 0x20AC, Only(TerminalKeyAction::kNone)},
      {"an emoji", kCharacter, 0x1F600, Only(TerminalKeyAction::kNone)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TerminalKey got = DecodeTerminalKey(row.is_key_code, row.value);
    EXPECT_EQ(got.action, row.expected.action);
    EXPECT_EQ(got.stroke.character, row.expected.stroke.character);
    EXPECT_EQ(got.stroke.scan, row.expected.stroke.scan);
    EXPECT_EQ(got.history, row.expected.history);
    EXPECT_EQ(got.setting, row.expected.setting);
  }
}

// Ctrl with the page keys looks back too, by the codes curses chose for them in this terminal;
// where the terminal has none, nothing is taken for them.
TEST(DecodeTerminalKey, CtrlPageKeysLookBackByTheirLearnedCodes) {
  const LearnedKeys learned{600, 601, 602, 603};
  struct Row {
    std::uint32_t value;
    TerminalKey with_learned;
    TerminalKey without;
  };
  const Row rows[] = {
      {600, History(HistoryMove::kPageBack), Only(TerminalKeyAction::kNone)},
      {601, History(HistoryMove::kPageForward), Only(TerminalKeyAction::kNone)},
      {602, History(HistoryMove::kOldest), Only(TerminalKeyAction::kNone)},
      {603, History(HistoryMove::kLive), Only(TerminalKeyAction::kNone)},
      {604, Only(TerminalKeyAction::kNone), Only(TerminalKeyAction::kNone)},
      // The plain keys stay the program's.
      {KEY_PPAGE, Stroke(0, 73), Stroke(0, 73)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(DecodeTerminalKey(kKeyCode, row.value, learned), row.with_learned);
    EXPECT_EQ(DecodeTerminalKey(kKeyCode, row.value), row.without);
  }
  // A code of 0 (no such key) matches nothing, not even a key code 0.
  EXPECT_EQ(DecodeTerminalKey(kKeyCode, 0, LearnedKeys{}), Only(TerminalKeyAction::kNone));
}

}  // namespace
}  // namespace pc
