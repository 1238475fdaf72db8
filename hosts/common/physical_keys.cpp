// Real keys as BIOS words (physical_keys.h): the tables by physical key.

#include "hosts/common/physical_keys.h"

#include "pc/cp437.h"
#include "pc/keyboard.h"

namespace pc {

namespace {

// Keys that type text, by the character they type unshifted on a US keyboard; the key scripts'
// table gives its scan code, so that both agree on every position.
struct TextKeyPosition {
  SDL_Scancode key;
  char us_character;
};
constexpr TextKeyPosition kTextKeys[] = {
    {SDL_SCANCODE_A, 'a'},           {SDL_SCANCODE_B, 'b'},
    {SDL_SCANCODE_C, 'c'},           {SDL_SCANCODE_D, 'd'},
    {SDL_SCANCODE_E, 'e'},           {SDL_SCANCODE_F, 'f'},
    {SDL_SCANCODE_G, 'g'},           {SDL_SCANCODE_H, 'h'},
    {SDL_SCANCODE_I, 'i'},           {SDL_SCANCODE_J, 'j'},
    {SDL_SCANCODE_K, 'k'},           {SDL_SCANCODE_L, 'l'},
    {SDL_SCANCODE_M, 'm'},           {SDL_SCANCODE_N, 'n'},
    {SDL_SCANCODE_O, 'o'},           {SDL_SCANCODE_P, 'p'},
    {SDL_SCANCODE_Q, 'q'},           {SDL_SCANCODE_R, 'r'},
    {SDL_SCANCODE_S, 's'},           {SDL_SCANCODE_T, 't'},
    {SDL_SCANCODE_U, 'u'},           {SDL_SCANCODE_V, 'v'},
    {SDL_SCANCODE_W, 'w'},           {SDL_SCANCODE_X, 'x'},
    {SDL_SCANCODE_Y, 'y'},           {SDL_SCANCODE_Z, 'z'},
    {SDL_SCANCODE_1, '1'},           {SDL_SCANCODE_2, '2'},
    {SDL_SCANCODE_3, '3'},           {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'},           {SDL_SCANCODE_6, '6'},
    {SDL_SCANCODE_7, '7'},           {SDL_SCANCODE_8, '8'},
    {SDL_SCANCODE_9, '9'},           {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_MINUS, '-'},       {SDL_SCANCODE_EQUALS, '='},
    {SDL_SCANCODE_LEFTBRACKET, '['}, {SDL_SCANCODE_RIGHTBRACKET, ']'},
    {SDL_SCANCODE_BACKSLASH, '\\'},  {SDL_SCANCODE_NONUSHASH, '\\'},
    {SDL_SCANCODE_SEMICOLON, ';'},   {SDL_SCANCODE_APOSTROPHE, '\''},
    {SDL_SCANCODE_GRAVE, '`'},       {SDL_SCANCODE_COMMA, ','},
    {SDL_SCANCODE_PERIOD, '.'},      {SDL_SCANCODE_SLASH, '/'},
    {SDL_SCANCODE_SPACE, ' '},
};

// The extra key between left Shift and Z on international keyboards.
constexpr std::uint8_t kNonUsBackslashScan = 0x56;

// Keys whose word does not depend on the layout: the keyboard's named keys.
struct NamedKeyPosition {
  SDL_Scancode key;
  NamedKey named;
};
constexpr NamedKeyPosition kNamedKeys[] = {
    {SDL_SCANCODE_RETURN, NamedKey::kEnter},  {SDL_SCANCODE_KP_ENTER, NamedKey::kEnter},
    {SDL_SCANCODE_ESCAPE, NamedKey::kEsc},    {SDL_SCANCODE_BACKSPACE, NamedKey::kBackspace},
    {SDL_SCANCODE_TAB, NamedKey::kTab},       {SDL_SCANCODE_UP, NamedKey::kUp},
    {SDL_SCANCODE_DOWN, NamedKey::kDown},     {SDL_SCANCODE_LEFT, NamedKey::kLeft},
    {SDL_SCANCODE_RIGHT, NamedKey::kRight},   {SDL_SCANCODE_HOME, NamedKey::kHome},
    {SDL_SCANCODE_END, NamedKey::kEnd},       {SDL_SCANCODE_PAGEUP, NamedKey::kPgUp},
    {SDL_SCANCODE_PAGEDOWN, NamedKey::kPgDn}, {SDL_SCANCODE_INSERT, NamedKey::kIns},
    {SDL_SCANCODE_DELETE, NamedKey::kDel},    {SDL_SCANCODE_F1, NamedKey::kF1},
    {SDL_SCANCODE_F2, NamedKey::kF2},         {SDL_SCANCODE_F3, NamedKey::kF3},
    {SDL_SCANCODE_F4, NamedKey::kF4},         {SDL_SCANCODE_F5, NamedKey::kF5},
    {SDL_SCANCODE_F6, NamedKey::kF6},         {SDL_SCANCODE_F7, NamedKey::kF7},
    {SDL_SCANCODE_F8, NamedKey::kF8},         {SDL_SCANCODE_F9, NamedKey::kF9},
    {SDL_SCANCODE_F10, NamedKey::kF10},       {SDL_SCANCODE_F11, NamedKey::kF11},
    {SDL_SCANCODE_F12, NamedKey::kF12},
};

// The numeric keypad: with Num Lock on, digits and the point are text; with it off, the keys
// are the cursor keys printed on them (5 gives nothing). The operators are always text.
struct KeypadKey {
  SDL_Scancode key;
  std::uint8_t scan;
  std::optional<KeyStroke> without_num_lock;
};
const KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_7, 0x47, NamedKeyStroke(NamedKey::kHome)},
    {SDL_SCANCODE_KP_8, 0x48, NamedKeyStroke(NamedKey::kUp)},
    {SDL_SCANCODE_KP_9, 0x49, NamedKeyStroke(NamedKey::kPgUp)},
    {SDL_SCANCODE_KP_4, 0x4B, NamedKeyStroke(NamedKey::kLeft)},
    {SDL_SCANCODE_KP_5, 0x4C, std::nullopt},
    {SDL_SCANCODE_KP_6, 0x4D, NamedKeyStroke(NamedKey::kRight)},
    {SDL_SCANCODE_KP_1, 0x4F, NamedKeyStroke(NamedKey::kEnd)},
    {SDL_SCANCODE_KP_2, 0x50, NamedKeyStroke(NamedKey::kDown)},
    {SDL_SCANCODE_KP_3, 0x51, NamedKeyStroke(NamedKey::kPgDn)},
    {SDL_SCANCODE_KP_0, 0x52, NamedKeyStroke(NamedKey::kIns)},
    {SDL_SCANCODE_KP_PERIOD, 0x53, NamedKeyStroke(NamedKey::kDel)},
};
struct KeypadOperator {
  SDL_Scancode key;
  std::uint8_t scan;
};
constexpr KeypadOperator kKeypadOperators[] = {
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_KP_DIVIDE, 0x35},
};

std::optional<char> UsCharacter(SDL_Scancode key) {
  for (const TextKeyPosition& k : kTextKeys) {
    if (k.key == key) return k.us_character;
  }
  return std::nullopt;
}

std::optional<KeyStroke> NamedStroke(SDL_Scancode key) {
  for (const NamedKeyPosition& k : kNamedKeys) {
    if (k.key == key) return NamedKeyStroke(k.named);
  }
  return std::nullopt;
}

KeyDown Stroke(KeyStroke stroke) {
  return {KeyAction::kStroke, stroke};
}
KeyDown Text(std::uint8_t scan) {
  return {KeyAction::kText, {0, scan}};
}

// Ctrl with a key: letters give their control code (Ctrl+A 0x01 to Ctrl+Z 0x1A), C is Ctrl-Break;
// Enter and Backspace give LF and DEL; the named keys give their own word.
KeyDown WithCtrl(SDL_Scancode key) {
  if (key == SDL_SCANCODE_C) return {KeyAction::kCtrlBreak, {}};
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) {
    std::uint8_t letter = static_cast<std::uint8_t>(key - SDL_SCANCODE_A);
    return Stroke(
        {static_cast<std::uint8_t>(letter + 1), UsScanCode(static_cast<char>('a' + letter))});
  }
  if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER)
    return Stroke({10, NamedKeyStroke(NamedKey::kEnter).scan});
  if (key == SDL_SCANCODE_BACKSPACE)
    return Stroke({127, NamedKeyStroke(NamedKey::kBackspace).scan});
  if (auto named = NamedStroke(key)) return Stroke(*named);
  return {};
}

// Left Alt with a letter gives 0 and the letter's scan code, as the BIOS does.
KeyDown WithAlt(SDL_Scancode key) {
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) {
    return Stroke({0, UsScanCode(static_cast<char>('a' + (key - SDL_SCANCODE_A)))});
  }
  if (auto named = NamedStroke(key)) return Stroke(*named);
  return {};
}

}  // namespace

KeyDown TranslateKeyDown(SDL_Scancode key, std::uint16_t modifiers) {
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  // Right Alt is often AltGr, which types characters of the layout: only left Alt is Alt here.
  const bool left_alt = (modifiers & KMOD_LALT) != 0;
  const bool shift = (modifiers & KMOD_SHIFT) != 0;

  // Desktops take PrintScreen for their own screenshots, so F12 saves the screen too; neither
  // program has a use for F12, so it never reaches the PC.
  if (key == SDL_SCANCODE_F12 && shift && !ctrl && !alt) return {KeyAction::kSaveShownScreen, {}};
  if (key == SDL_SCANCODE_F11 && shift && !ctrl && !alt) return {KeyAction::kRecord, {}};
  if (key == SDL_SCANCODE_PRINTSCREEN || key == SDL_SCANCODE_F12)
    return {KeyAction::kSaveScreen, {}};
  if (key == SDL_SCANCODE_PAUSE) return ctrl ? KeyDown{KeyAction::kCtrlBreak, {}} : KeyDown{};
  // F7 to F9 reach the programs only as "any key": the host takes them for the PC's settings.
  if (!ctrl && !alt) {
    auto setting = [](SettingKey s) {
      return KeyDown{KeyAction::kSetting, {}, HistoryMove::kLive, s};
    };
    if (key == SDL_SCANCODE_F7) return setting(SettingKey::kSwitchIceColours);
    if (key == SDL_SCANCODE_F8) return setting(SettingKey::kFullSpeed);
    if (key == SDL_SCANCODE_F9) return setting(shift ? SettingKey::kSlower : SettingKey::kFaster);
  }
  if (alt && !ctrl && (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER)) {
    return {KeyAction::kToggleFullScreen, {}};
  }
  if (ctrl) return WithCtrl(key);
  if (left_alt) return WithAlt(key);

  if (shift) {
    switch (key) {
      case SDL_SCANCODE_PAGEUP:
        return {KeyAction::kHistory, {}, HistoryMove::kPageBack};
      case SDL_SCANCODE_PAGEDOWN:
        return {KeyAction::kHistory, {}, HistoryMove::kPageForward};
      case SDL_SCANCODE_HOME:
        return {KeyAction::kHistory, {}, HistoryMove::kOldest};
      case SDL_SCANCODE_END:
        return {KeyAction::kHistory, {}, HistoryMove::kLive};
      default:
        break;
    }
  }
  if (key == SDL_SCANCODE_TAB && shift) return Stroke({0, NamedKeyStroke(NamedKey::kTab).scan});
  if (auto named = NamedStroke(key)) return Stroke(*named);
  for (const KeypadKey& k : kKeypadKeys) {
    if (k.key != key) continue;
    if ((modifiers & KMOD_NUM) != 0) return Text(k.scan);
    return k.without_num_lock ? Stroke(*k.without_num_lock) : KeyDown{};
  }
  for (const KeypadOperator& k : kKeypadOperators) {
    if (k.key == key) return Text(k.scan);
  }
  if (key == SDL_SCANCODE_NONUSBACKSLASH) return Text(kNonUsBackslashScan);
  if (auto us = UsCharacter(key)) return Text(UsScanCode(*us));
  return {};
}

std::optional<KeyStroke> TextKey(char32_t c, std::uint8_t scan) {
  auto code = UnicodeToCp437(c);
  if (!code || *code < 0x20 || *code == 0x7F) return std::nullopt;
  return KeyStroke{*code, scan};
}

}  // namespace pc
