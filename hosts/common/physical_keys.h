#pragma once
// Keys of the real keyboard as the PC's keyboard sees them: the tables by physical key, shared by
// the window and the page.
//
// Physical keys are named by their position, as SDL's scan codes name them (the USB keyboard
// usages); Emscripten brings that enumeration in its own headers, so the page uses the same tables
// without linking SDL.
//
// A PC keyboard reports physical keys; the BIOS turns each press into a (character, scan code)
// word. Here the scan code comes from the physical key by its US-keyboard position (as in key
// scripts) and the character, for keys that type text, from the user's own keyboard layout: the
// window's (or the page's) text input, turned into a CP437 code. Keys that type no text (Enter,
// Esc, Backspace, Tab, the arrows and the other extended keys, Ctrl with a letter) get their whole
// word from the physical key. Ctrl+C and Ctrl+Pause are Ctrl-Break. Alt+Enter, PrintScreen, F12 and
// Shift with PgUp, PgDn, Home or End (looking back through the text history) belong to the host
// itself, and so do F7, F8, F9 and Shift+F9, which change the PC's settings (setting_keys.h).

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

#include "hosts/common/history_view.h"
#include "hosts/common/setting_keys.h"
#include "pc/keyboard.h"

namespace pc {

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

// What pressing physical key `key` with the modifier state `modifiers` (SDL_Keymod bits) does.
KeyDown TranslateKeyDown(SDL_Scancode key, std::uint16_t modifiers);

// The BIOS word for character `c` of text input typed on the key with scan code `scan`: its CP437
// code; nothing for a character CP437 cannot show or a control character.
std::optional<KeyStroke> TextKey(char32_t c, std::uint8_t scan);

}  // namespace pc
