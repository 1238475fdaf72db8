#pragma once
// What the user's terminal sends, as the PC's keyboard sees it.
//
// The terminal is in raw mode with the keypad on, so curses hands over either a character (the
// bytes of the user's keyboard layout, decoded from UTF-8) or a key code it recognised from the
// terminal's escape sequences (KEY_UP, KEY_F(1) ...). Each becomes a BIOS word:
//   characters   printable ASCII with its US-keyboard scan code (as in key scripts); other
//                characters as their CP437 code (scan code 0) when code page 437 can show them;
//                Enter (CR or LF) 13, Backspace (DEL or BS) 8, Tab 9, Esc 27; Ctrl with a letter
//                its control code and the letter's scan code (Ctrl-S 0x13 reaches the program:
//                raw mode turns flow control off)
//   key codes    the extended keys as 0 and their scan code: arrows, Home, End, PgUp, PgDn, Ins,
//                Del, F1-F12, Shift-Tab; F13-F24 are Shift with F1-F12 and F25-F36 Ctrl with
//                F1-F12, as xterm-like terminals number them
// Some keys belong to the terminal rather than to the PC: Ctrl-C is Ctrl-Break, Ctrl-Z
// suspends the program as in any terminal program, a change of the terminal's size redraws, and
// Shift with PgUp, PgDn, Home or End and the mouse wheel look back through the text history, and
// F7, F8, F9 and Shift+F9 (F21) change the PC's settings (setting_keys.h). Many terminals keep
// Shift+PgUp for their own scrollback, so Ctrl with the same keys looks back too; curses gives
// those keys codes of its own choosing, learned from the terminal's description once it is open
// (LearnTerminalKeys).

#include <curses.h>

#include <cstdint>

#include "hosts/common/history_view.h"
#include "hosts/common/setting_keys.h"
#include "pc/keyboard.h"

namespace pc {

enum class TerminalKeyAction {
  kNone,       // nothing for the PC (a key code or character it has no word for)
  kStroke,     // `stroke` goes into the BIOS queue
  kCtrlBreak,  // Ctrl-C
  kSuspend,    // Ctrl-Z
  kResize,     // the terminal's size changed
  kHistory,    // Shift or Ctrl with PgUp/PgDn/Home/End: `history` moves the view
  kMouse,      // a mouse event: the wheel, when it is one, moves the view
  kSetting,    // F7, F8, F9, Shift+F9: `setting` changes a setting of the PC
};

struct TerminalKey {
  TerminalKeyAction action = TerminalKeyAction::kNone;
  KeyStroke stroke;
  HistoryMove history = HistoryMove::kLive;
  SettingKey setting = SettingKey::kSwitchIceColours;
  bool operator==(const TerminalKey&) const = default;
};

// The key codes curses chose for Ctrl with PgUp, PgDn, Home and End (0: the terminal's
// description has no such key).
struct LearnedKeys {
  int ctrl_page_up = 0;
  int ctrl_page_down = 0;
  int ctrl_home = 0;
  int ctrl_end = 0;
};

// The codes of the terminal curses drives now.
LearnedKeys LearnTerminalKeys();

// What one result of curses' wide-character read means: `is_key_code` when it returned
// KEY_CODE_YES (`value` is a KEY_ code), else `value` is the character read.
TerminalKey DecodeTerminalKey(bool is_key_code, std::uint32_t value,
                              const LearnedKeys& learned = {});

}  // namespace pc
