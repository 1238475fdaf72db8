// The terminal's keys as BIOS words (terminal_keys.h): one table of key codes, rules for
// characters.

#include "pc/host/terminal/terminal_keys.h"

#include <utility>

#include "pc/cp437.h"
#include "pc/keyboard.h"

namespace pc {

namespace {

struct KeyCodeRow {
  int key_code;
  KeyStroke stroke;
};

// Keys that curses recognises from the terminal's escape sequences. The keypad's corner keys
// (A1, A3, C1, C3) are its Home, PgUp, End and PgDn; Find and Select stand where Home and End do
// on terminals of the VT220 family.
const KeyCodeRow kKeyCodes[] = {
    {KEY_UP, {0, 72}},          {KEY_DOWN, {0, 80}},   {KEY_LEFT, {0, 75}},
    {KEY_RIGHT, {0, 77}},       {KEY_HOME, {0, 71}},   {KEY_END, {0, 79}},
    {KEY_PPAGE, {0, 73}},       {KEY_NPAGE, {0, 81}},  {KEY_IC, {0, 82}},
    {KEY_DC, {0, 83}},          {KEY_A1, {0, 71}},     {KEY_A3, {0, 73}},
    {KEY_C1, {0, 79}},          {KEY_C3, {0, 81}},     {KEY_FIND, {0, 71}},
    {KEY_SELECT, {0, 79}},      {KEY_BTAB, {0, 0x0F}}, {KEY_ENTER, {13, 0x1C}},
    {KEY_BACKSPACE, {8, 0x0E}},
};

// The BIOS scan codes of F1-F12: alone, with Shift, with Ctrl.
constexpr std::uint8_t kFunctionScan[3][12] = {
    {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134},
    {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136},
    {94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 137, 138},
};

// Control characters that are not Ctrl with a letter: Ctrl-@ (the BIOS word of Ctrl-2),
// Ctrl-\, Ctrl-], Ctrl-^ and Ctrl-_, with the scan codes of their US keys.
constexpr KeyStroke kOtherControls[] = {
    {0, 0x03}, {0x1C, 0x2B}, {0x1D, 0x1B}, {0x1E, 0x07}, {0x1F, 0x0C}};

// Shift with the page keys, as curses names them.
constexpr std::pair<int, HistoryMove> kHistoryKeys[] = {
    {KEY_SPREVIOUS, HistoryMove::kPageBack},
    {KEY_SNEXT, HistoryMove::kPageForward},
    {KEY_SHOME, HistoryMove::kOldest},
    {KEY_SEND, HistoryMove::kLive},
};

TerminalKey Stroke(KeyStroke stroke) {
  return {TerminalKeyAction::kStroke, stroke};
}
TerminalKey Only(TerminalKeyAction action) {
  return {action, {}};
}

TerminalKey DecodeKeyCode(std::uint32_t code) {
  if (code == static_cast<std::uint32_t>(KEY_RESIZE)) return Only(TerminalKeyAction::kResize);
  if (code == static_cast<std::uint32_t>(KEY_MOUSE)) return Only(TerminalKeyAction::kMouse);
  for (const auto& [key_code, move] : kHistoryKeys) {
    if (static_cast<std::uint32_t>(key_code) == code)
      return {TerminalKeyAction::kHistory, {}, move};
  }
  for (const KeyCodeRow& row : kKeyCodes) {
    if (static_cast<std::uint32_t>(row.key_code) == code) return Stroke(row.stroke);
  }
  const auto f1 = static_cast<std::uint32_t>(KEY_F(1));
  if (code >= f1 && code < f1 + 36) {
    const std::uint32_t n = code - f1;
    return Stroke({0, kFunctionScan[n / 12][n % 12]});
  }
  return {};
}

TerminalKey DecodeCharacter(std::uint32_t c) {
  switch (c) {
    case 0x03:
      return Only(TerminalKeyAction::kCtrlBreak);
    case 0x1A:
      return Only(TerminalKeyAction::kSuspend);
    case '\r':
    case '\n':
      return Stroke({13, 0x1C});
    case 0x08:
    case 0x7F:
      return Stroke({8, 0x0E});
    case '\t':
      return Stroke({9, 0x0F});
    case 0x1B:
      return Stroke({27, 0x01});
    case 0x00:
      return Stroke(kOtherControls[0]);
    default:
      break;
  }
  if (c >= 0x01 && c <= 0x1A) {
    const char letter = static_cast<char>('a' + c - 1);
    return Stroke({static_cast<std::uint8_t>(c), UsScanCode(letter)});
  }
  if (c >= 0x1C && c <= 0x1F) return Stroke(kOtherControls[c - 0x1C + 1]);
  if (c < 0x7F) return Stroke({static_cast<std::uint8_t>(c), UsScanCode(static_cast<char>(c))});
  // The C1 controls type nothing; other characters type their CP437 code where it has one that
  // is not a control code.
  if (c < 0xA0) return {};
  const auto code = UnicodeToCp437(static_cast<char32_t>(c));
  if (!code || *code < 0x80) return {};
  return Stroke({*code, 0});
}

}  // namespace

TerminalKey DecodeTerminalKey(bool is_key_code, std::uint32_t value) {
  return is_key_code ? DecodeKeyCode(value) : DecodeCharacter(value);
}

}  // namespace pc
