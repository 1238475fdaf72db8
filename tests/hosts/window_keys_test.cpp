// The window's keys as BIOS words: SDL's scan codes and modifier state through the physical key
// tables.

#include "hosts/window/window_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace pc {
namespace {

KeyDown Text(std::uint8_t scan) {
  return {KeyAction::kText, {0, scan}};
}
KeyDown Stroke(std::uint8_t character, std::uint8_t scan) {
  return {KeyAction::kStroke, {character, scan}};
}
KeyDown Only(KeyAction action) {
  return {action, {}};
}
KeyDown History(HistoryMove move) {
  return {KeyAction::kHistory, {}, move};
}
KeyDown Setting(SettingKey setting) {
  return {KeyAction::kSetting, {}, HistoryMove::kLive, setting};
}

TEST(TranslateWindowKey, PhysicalKeysGiveTheirBiosWords) {
  struct Row {
    SDL_Scancode key;
    int modifiers;
    KeyDown expected;
  };
  const Row rows[] = {
      // Keys that type text wait for the layout's character; the scan code is the US key's.
      {SDL_SCANCODE_A, KMOD_NONE, Text(0x1E)},
      {SDL_SCANCODE_A, KMOD_LSHIFT, Text(0x1E)},
      {SDL_SCANCODE_Z, KMOD_NONE, Text(0x2C)},
      {SDL_SCANCODE_Y, KMOD_NONE, Text(0x15)},
      {SDL_SCANCODE_1, KMOD_NONE, Text(0x02)},
      {SDL_SCANCODE_0, KMOD_NONE, Text(0x0B)},
      {SDL_SCANCODE_MINUS, KMOD_NONE, Text(0x0C)},
      {SDL_SCANCODE_EQUALS, KMOD_NONE, Text(0x0D)},
      {SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, Text(0x1A)},
      {SDL_SCANCODE_RIGHTBRACKET, KMOD_NONE, Text(0x1B)},
      {SDL_SCANCODE_SEMICOLON, KMOD_NONE, Text(0x27)},
      {SDL_SCANCODE_APOSTROPHE, KMOD_NONE, Text(0x28)},
      {SDL_SCANCODE_GRAVE, KMOD_NONE, Text(0x29)},
      {SDL_SCANCODE_BACKSLASH, KMOD_NONE, Text(0x2B)},
      {SDL_SCANCODE_NONUSHASH, KMOD_NONE, Text(0x2B)},
      {SDL_SCANCODE_COMMA, KMOD_NONE, Text(0x33)},
      {SDL_SCANCODE_PERIOD, KMOD_NONE, Text(0x34)},
      {SDL_SCANCODE_SLASH, KMOD_NONE, Text(0x35)},
      {SDL_SCANCODE_SPACE, KMOD_NONE, Text(0x39)},
      {SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE, Text(0x56)},
      // AltGr (right Alt) types the layout's characters.
      {SDL_SCANCODE_Q, KMOD_RALT, Text(0x10)},
      {SDL_SCANCODE_Q, KMOD_MODE, Text(0x10)},
      // Keys that type no text.
      {SDL_SCANCODE_RETURN, KMOD_NONE, Stroke(13, 0x1C)},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, Stroke(13, 0x1C)},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, Stroke(27, 0x01)},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, Stroke(8, 0x0E)},
      {SDL_SCANCODE_TAB, KMOD_NONE, Stroke(9, 0x0F)},
      {SDL_SCANCODE_TAB, KMOD_RSHIFT, Stroke(0, 0x0F)},
      // Extended keys: 0 and the scan code.
      {SDL_SCANCODE_UP, KMOD_NONE, Stroke(0, 72)},
      {SDL_SCANCODE_DOWN, KMOD_NONE, Stroke(0, 80)},
      {SDL_SCANCODE_LEFT, KMOD_NONE, Stroke(0, 75)},
      {SDL_SCANCODE_RIGHT, KMOD_NONE, Stroke(0, 77)},
      {SDL_SCANCODE_HOME, KMOD_NONE, Stroke(0, 71)},
      {SDL_SCANCODE_END, KMOD_NONE, Stroke(0, 79)},
      {SDL_SCANCODE_PAGEUP, KMOD_NONE, Stroke(0, 73)},
      {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Stroke(0, 81)},
      {SDL_SCANCODE_INSERT, KMOD_NONE, Stroke(0, 82)},
      {SDL_SCANCODE_DELETE, KMOD_NONE, Stroke(0, 83)},
      {SDL_SCANCODE_UP, KMOD_LSHIFT, Stroke(0, 72)},
      // Shift with the page keys looks back through the text history; the PC never sees them.
      {SDL_SCANCODE_PAGEUP, KMOD_LSHIFT, History(HistoryMove::kPageBack)},
      {SDL_SCANCODE_PAGEDOWN, KMOD_RSHIFT, History(HistoryMove::kPageForward)},
      {SDL_SCANCODE_HOME, KMOD_LSHIFT, History(HistoryMove::kOldest)},
      {SDL_SCANCODE_END, KMOD_LSHIFT, History(HistoryMove::kLive)},
      {SDL_SCANCODE_PAGEUP, KMOD_LCTRL | KMOD_LSHIFT, Stroke(0, 73)},  // with Ctrl: the PC's
      {SDL_SCANCODE_F1, KMOD_NONE, Stroke(0, 59)},
      {SDL_SCANCODE_F5, KMOD_NONE, Stroke(0, 63)},
      {SDL_SCANCODE_F10, KMOD_NONE, Stroke(0, 68)},
      {SDL_SCANCODE_F11, KMOD_NONE, Stroke(0, 133)},
      // The keypad: Num Lock on types digits, off gives the cursor keys.
      {SDL_SCANCODE_KP_8, KMOD_NUM, Text(0x48)},
      {SDL_SCANCODE_KP_8, KMOD_NONE, Stroke(0, 72)},
      {SDL_SCANCODE_KP_1, KMOD_NONE, Stroke(0, 79)},
      {SDL_SCANCODE_KP_5, KMOD_NONE, Only(KeyAction::kNone)},
      {SDL_SCANCODE_KP_PERIOD, KMOD_NONE, Stroke(0, 83)},
      {SDL_SCANCODE_KP_PERIOD, KMOD_NUM, Text(0x53)},
      {SDL_SCANCODE_KP_PLUS, KMOD_NONE, Text(0x4E)},
      {SDL_SCANCODE_KP_DIVIDE, KMOD_NUM, Text(0x35)},
      // Ctrl: control codes with the letter's scan code; C and Pause are Ctrl-Break.
      {SDL_SCANCODE_A, KMOD_LCTRL, Stroke(0x01, 0x1E)},
      {SDL_SCANCODE_S, KMOD_RCTRL, Stroke(0x13, 0x1F)},
      {SDL_SCANCODE_P, KMOD_LCTRL, Stroke(0x10, 0x19)},
      {SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, Stroke(0x1A, 0x2C)},
      {SDL_SCANCODE_C, KMOD_LCTRL, Only(KeyAction::kCtrlBreak)},
      {SDL_SCANCODE_PAUSE, KMOD_RCTRL, Only(KeyAction::kCtrlBreak)},
      {SDL_SCANCODE_PAUSE, KMOD_NONE, Only(KeyAction::kNone)},
      {SDL_SCANCODE_RETURN, KMOD_LCTRL, Stroke(10, 0x1C)},
      {SDL_SCANCODE_BACKSPACE, KMOD_LCTRL, Stroke(127, 0x0E)},
      {SDL_SCANCODE_UP, KMOD_LCTRL, Stroke(0, 72)},
      {SDL_SCANCODE_1, KMOD_LCTRL, Only(KeyAction::kNone)},
      // Left Alt with a letter: 0 and the scan code.
      {SDL_SCANCODE_X, KMOD_LALT, Stroke(0, 0x2D)},
      {SDL_SCANCODE_F1, KMOD_LALT, Stroke(0, 59)},
      {SDL_SCANCODE_1, KMOD_LALT, Only(KeyAction::kNone)},
      // The window's own keys.
      {SDL_SCANCODE_RETURN, KMOD_LALT, Only(KeyAction::kToggleFullScreen)},
      {SDL_SCANCODE_RETURN, KMOD_RALT, Only(KeyAction::kToggleFullScreen)},
      {SDL_SCANCODE_KP_ENTER, KMOD_LALT, Only(KeyAction::kToggleFullScreen)},
      {SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, Only(KeyAction::kSaveScreen)},
      {SDL_SCANCODE_PRINTSCREEN, KMOD_LSHIFT, Only(KeyAction::kSaveScreen)},
      {SDL_SCANCODE_F12, KMOD_NONE, Only(KeyAction::kSaveScreen)},
      {SDL_SCANCODE_F12, KMOD_LCTRL, Only(KeyAction::kSaveScreen)},
      {SDL_SCANCODE_F12, KMOD_LALT, Only(KeyAction::kSaveScreen)},
      {SDL_SCANCODE_F12, KMOD_LSHIFT, Only(KeyAction::kSaveShownScreen)},
      {SDL_SCANCODE_F12, KMOD_RSHIFT, Only(KeyAction::kSaveShownScreen)},
      {SDL_SCANCODE_F11, KMOD_LSHIFT, Only(KeyAction::kRecord)},
      {SDL_SCANCODE_F11, KMOD_RSHIFT, Only(KeyAction::kRecord)},
      // The PC's settings.
      {SDL_SCANCODE_F7, KMOD_NONE, Setting(SettingKey::kSwitchIceColours)},
      {SDL_SCANCODE_F8, KMOD_NONE, Setting(SettingKey::kFullSpeed)},
      {SDL_SCANCODE_F9, KMOD_NONE, Setting(SettingKey::kFaster)},
      {SDL_SCANCODE_F9, KMOD_RSHIFT, Setting(SettingKey::kSlower)},
      // With Ctrl or Alt they stay the program's.
      {SDL_SCANCODE_F9, KMOD_LCTRL, Stroke(0, 67)},
      {SDL_SCANCODE_F7, KMOD_LALT, Stroke(0, 65)},
      {SDL_SCANCODE_F6, KMOD_NONE, Stroke(0, 64)},
      {SDL_SCANCODE_F10, KMOD_NONE, Stroke(0, 68)},
      // Modifiers alone and keys the PC has no word for.
      {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, Only(KeyAction::kNone)},
      {SDL_SCANCODE_CAPSLOCK, KMOD_NONE, Only(KeyAction::kNone)},
      {SDL_SCANCODE_VOLUMEUP, KMOD_NONE, Only(KeyAction::kNone)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(row.key) << " with modifiers 0x"
                                    << std::hex << row.modifiers);
    KeyDown got = TranslateWindowKey(row.key, static_cast<std::uint16_t>(row.modifiers));
    EXPECT_EQ(got.action, row.expected.action);
    EXPECT_EQ(got.stroke.character, row.expected.stroke.character);
    EXPECT_EQ(got.stroke.scan, row.expected.stroke.scan);
    EXPECT_EQ(got.history, row.expected.history);
    EXPECT_EQ(got.setting, row.expected.setting);
  }
}

// Every key of a PC keyboard has one SDL scan code, and no two scan codes share a key.
TEST(PhysicalKeyOf, EveryPhysicalKeyHasOneScanCode) {
  std::set<int> seen;
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const auto key = PhysicalKeyOf(static_cast<SDL_Scancode>(code));
    if (!key) continue;
    EXPECT_TRUE(seen.insert(static_cast<int>(*key)).second)
        << SDL_GetScancodeName(static_cast<SDL_Scancode>(code)) << " names a key another has";
  }
  // The keypad's point is the last key of the enumeration.
  for (int key = 0; key <= static_cast<int>(PhysicalKey::kKeypadPeriod); ++key)
    EXPECT_EQ(seen.count(key), 1u) << "physical key " << key << " has no scan code";
}

}  // namespace
}  // namespace pc
