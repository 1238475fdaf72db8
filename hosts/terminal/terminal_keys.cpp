// The terminal's keys as BIOS words (terminal_keys.h): one table of key codes, rules for
// characters.

#include "hosts/terminal/terminal_keys.h"

#include <utility>

#include "pc/cp437.h"
#include "pc/keyboard.h"

namespace pc {

namespace {

struct KeyCodeRow {
  int key_code;
  NamedKey named;
};

// Keys that curses recognises from the terminal's escape sequences. The keypad's corner keys
// (A1, A3, C1, C3) are its Home, PgUp, End and PgDn; Find and Select stand where Home and End do
// on terminals of the VT220 family.
constexpr KeyCodeRow kKeyCodes[] = {
    {KEY_UP, NamedKey::kUp},       {KEY_DOWN, NamedKey::kDown},
    {KEY_LEFT, NamedKey::kLeft},   {KEY_RIGHT, NamedKey::kRight},
    {KEY_HOME, NamedKey::kHome},   {KEY_END, NamedKey::kEnd},
    {KEY_PPAGE, NamedKey::kPgUp},  {KEY_NPAGE, NamedKey::kPgDn},
    {KEY_IC, NamedKey::kIns},      {KEY_DC, NamedKey::kDel},
    {KEY_A1, NamedKey::kHome},     {KEY_A3, NamedKey::kPgUp},
    {KEY_C1, NamedKey::kEnd},      {KEY_C3, NamedKey::kPgDn},
    {KEY_FIND, NamedKey::kHome},   {KEY_SELECT, NamedKey::kEnd},
    {KEY_ENTER, NamedKey::kEnter}, {KEY_BACKSPACE, NamedKey::kBackspace},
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

// The learned code of capability `name`, 0 when the terminal has none.
int LearnedCode(const char* name) {
  const char* sequence = tigetstr(name);
  if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) return 0;
  const int code = key_defined(sequence);
  return code > 0 ? code : 0;
}

TerminalKey DecodeKeyCode(std::uint32_t code, const LearnedKeys& learned) {
  if (code == static_cast<std::uint32_t>(KEY_RESIZE)) return Only(TerminalKeyAction::kResize);
  if (code == static_cast<std::uint32_t>(KEY_MOUSE)) return Only(TerminalKeyAction::kMouse);
  for (const auto& [key_code, move] : kHistoryKeys) {
    if (static_cast<std::uint32_t>(key_code) == code)
      return {TerminalKeyAction::kHistory, {}, move};
  }
  const std::pair<int, HistoryMove> ctrl_keys[] = {
      {learned.ctrl_page_up, HistoryMove::kPageBack},
      {learned.ctrl_page_down, HistoryMove::kPageForward},
      {learned.ctrl_home, HistoryMove::kOldest},
      {learned.ctrl_end, HistoryMove::kLive},
  };
  for (const auto& [key_code, move] : ctrl_keys) {
    if (key_code > 0 && static_cast<std::uint32_t>(key_code) == code)
      return {TerminalKeyAction::kHistory, {}, move};
  }
  for (const KeyCodeRow& row : kKeyCodes) {
    if (static_cast<std::uint32_t>(row.key_code) == code) return Stroke(NamedKeyStroke(row.named));
  }
  // Shift-Tab: 0 and Tab's scan code.
  if (code == static_cast<std::uint32_t>(KEY_BTAB))
    return Stroke({0, NamedKeyStroke(NamedKey::kTab).scan});
  const auto f1 = static_cast<std::uint32_t>(KEY_F(1));
  // F7, F8, F9 and Shift+F9 (F21) are the host's, for the PC's settings.
  const auto setting = [](SettingKey s) {
    return TerminalKey{TerminalKeyAction::kSetting, {}, HistoryMove::kLive, s};
  };
  if (code == f1 + 6) return setting(SettingKey::kSwitchIceColours);
  if (code == f1 + 7) return setting(SettingKey::kFullSpeed);
  if (code == f1 + 8) return setting(SettingKey::kFaster);
  if (code == f1 + 20) return setting(SettingKey::kSlower);
  if (code >= f1 && code < f1 + 36) {
    const std::uint32_t n = code - f1;
    return Stroke(
        FunctionKeyStroke(static_cast<int>(n % 12) + 1, static_cast<FunctionShift>(n / 12)));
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
      return Stroke(NamedKeyStroke(NamedKey::kEnter));
    case 0x08:
    case 0x7F:
      return Stroke(NamedKeyStroke(NamedKey::kBackspace));
    case '\t':
      return Stroke(NamedKeyStroke(NamedKey::kTab));
    case 0x1B:
      return Stroke(NamedKeyStroke(NamedKey::kEsc));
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

LearnedKeys LearnTerminalKeys() {
  // The xterm names of the keys with Ctrl (modifier 5), which terminals of its family share.
  return {LearnedCode("kPRV5"), LearnedCode("kNXT5"), LearnedCode("kHOM5"), LearnedCode("kEND5")};
}

TerminalKey DecodeTerminalKey(bool is_key_code, std::uint32_t value, const LearnedKeys& learned) {
  return is_key_code ? DecodeKeyCode(value, learned) : DecodeCharacter(value);
}

}  // namespace pc
