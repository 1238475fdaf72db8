#pragma once
// Keys of the real keyboard as the PC's keyboard sees them: the tables by physical key, shared by
// the window and the page.
//
// Physical keys are named by their position on a PC keyboard (PhysicalKey); each host turns its
// own names of keys and modifiers into these (the window SDL's scan codes, the page the browser's
// position names), so that a key gives the same BIOS word in the window as in the page.
//
// A PC keyboard reports physical keys; the BIOS turns each press into a (character, scan code)
// word. Here the scan code comes from the physical key by its US-keyboard position (as in key
// scripts) and the character, for keys that type text, from the user's own keyboard layout: the
// window's (or the page's) text input, turned into a CP437 code. Keys that type no text (Enter,
// Esc, Backspace, Tab, the arrows and the other extended keys, Ctrl with a letter) get their whole
// word from the physical key. Ctrl+C and Ctrl+Pause are Ctrl-Break. Alt+Enter, PrintScreen, F12 and
// Shift with PgUp, PgDn, Home or End (looking back through the text history) belong to the host
// itself, and so do F7, F8, F9 and Shift+F9, which change the PC's settings (setting_keys.h).

#include <cstdint>
#include <optional>

#include "hosts/common/history_view.h"
#include "hosts/common/setting_keys.h"
#include "pc/keyboard.h"

namespace pc {

// The keys of a PC keyboard (with its two Windows keys), each named as it is printed on a US
// keyboard. The letters, the digit row and the function keys each run in order, so that a host
// may count along them.
enum class PhysicalKey : std::uint8_t {
  // clang-format off
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  k1, k2, k3, k4, k5, k6, k7, k8, k9, k0,  // 1 to 9, then 0, as on the keyboard
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  // The rest of the main block, row by row from the top.
  kEscape,
  kGrave, kMinus, kEquals, kBackspace,
  kTab, kLeftBracket, kRightBracket, kBackslash,
  kCapsLock, kSemicolon, kApostrophe,
  kNonUsHash,       // beside Enter on international keyboards; gives what Backslash gives
  kEnter,
  kLeftShift,
  kNonUsBackslash,  // between left Shift and Z on international keyboards
  kComma, kPeriod, kSlash, kRightShift,
  kLeftCtrl, kLeftMeta, kLeftAlt, kSpace, kRightAlt, kRightMeta, kRightCtrl,
  // The keys above and the arrows.
  kPrintScreen, kScrollLock, kPause,
  kInsert, kHome, kPageUp, kDelete, kEnd, kPageDown,
  kUp, kLeft, kDown, kRight,
  // The numeric keypad.
  kNumLock, kKeypadDivide, kKeypadMultiply, kKeypadMinus, kKeypadPlus, kKeypadEnter,
  kKeypad1, kKeypad2, kKeypad3, kKeypad4, kKeypad5, kKeypad6, kKeypad7, kKeypad8, kKeypad9,
  kKeypad0, kKeypadPeriod,
  // clang-format on
};

// The modifier state a host reports with a key press, one bit each.
struct KeyModifiers {
  static constexpr unsigned kShift = 1;
  static constexpr unsigned kCtrl = 2;
  static constexpr unsigned kLeftAlt = 4;
  static constexpr unsigned kRightAlt = 8;  // AltGr on many layouts: it types the layout's text
  static constexpr unsigned kNumLock = 16;
};

enum class KeyAction {
  kNone,              // nothing for the PC (a lone modifier, Pause, an unmapped key)
  kStroke,            // `stroke` goes into the BIOS queue
  kText,              // the layout's text input brings the character; `stroke.scan` is its key
  kCtrlBreak,         // Ctrl-Break
  kToggleFullScreen,  // Alt+Enter
  kSaveScreen,        // PrintScreen or F12: the picture as the program drew it
  kSaveShownScreen,   // Shift+F12: the picture at 4:3, as the window shows it
  kRecord,            // Shift+F11: a recording of the picture starts or ends
  kHistory,           // Shift+PgUp/PgDn/Home/End: `history` moves the view
  kSetting,           // F7, F8, F9, Shift+F9: `setting` changes a setting of the PC
};

struct KeyDown {
  KeyAction action = KeyAction::kNone;
  KeyStroke stroke;
  HistoryMove history = HistoryMove::kLive;
  SettingKey setting = SettingKey::kSwitchIceColours;
  bool operator==(const KeyDown&) const = default;
};

// What pressing physical key `key` with the modifier state `modifiers` (KeyModifiers bits) does.
KeyDown TranslateKeyDown(PhysicalKey key, unsigned modifiers);

// The BIOS word for character `c` of text input typed on the key with scan code `scan`: its CP437
// code; nothing for a character CP437 cannot show or a control character.
std::optional<KeyStroke> TextKey(char32_t c, std::uint8_t scan);

}  // namespace pc
