// Real keys as BIOS words (physical_keys.h): the tables by physical key.

#include "hosts/common/physical_keys.h"

#include "pc/cp437.h"
#include "pc/keyboard.h"

namespace pc {

namespace {

// Keys that type text, by the character they type unshifted on a US keyboard; the key scripts'
// table gives its scan code, so that both agree on every position.
struct TextKeyPosition {
  PhysicalKey key;
  char us_character;
};
constexpr TextKeyPosition kTextKeys[] = {
    {PhysicalKey::kA, 'a'},           {PhysicalKey::kB, 'b'},
    {PhysicalKey::kC, 'c'},           {PhysicalKey::kD, 'd'},
    {PhysicalKey::kE, 'e'},           {PhysicalKey::kF, 'f'},
    {PhysicalKey::kG, 'g'},           {PhysicalKey::kH, 'h'},
    {PhysicalKey::kI, 'i'},           {PhysicalKey::kJ, 'j'},
    {PhysicalKey::kK, 'k'},           {PhysicalKey::kL, 'l'},
    {PhysicalKey::kM, 'm'},           {PhysicalKey::kN, 'n'},
    {PhysicalKey::kO, 'o'},           {PhysicalKey::kP, 'p'},
    {PhysicalKey::kQ, 'q'},           {PhysicalKey::kR, 'r'},
    {PhysicalKey::kS, 's'},           {PhysicalKey::kT, 't'},
    {PhysicalKey::kU, 'u'},           {PhysicalKey::kV, 'v'},
    {PhysicalKey::kW, 'w'},           {PhysicalKey::kX, 'x'},
    {PhysicalKey::kY, 'y'},           {PhysicalKey::kZ, 'z'},
    {PhysicalKey::k1, '1'},           {PhysicalKey::k2, '2'},
    {PhysicalKey::k3, '3'},           {PhysicalKey::k4, '4'},
    {PhysicalKey::k5, '5'},           {PhysicalKey::k6, '6'},
    {PhysicalKey::k7, '7'},           {PhysicalKey::k8, '8'},
    {PhysicalKey::k9, '9'},           {PhysicalKey::k0, '0'},
    {PhysicalKey::kMinus, '-'},       {PhysicalKey::kEquals, '='},
    {PhysicalKey::kLeftBracket, '['}, {PhysicalKey::kRightBracket, ']'},
    {PhysicalKey::kBackslash, '\\'},  {PhysicalKey::kNonUsHash, '\\'},
    {PhysicalKey::kSemicolon, ';'},   {PhysicalKey::kApostrophe, '\''},
    {PhysicalKey::kGrave, '`'},       {PhysicalKey::kComma, ','},
    {PhysicalKey::kPeriod, '.'},      {PhysicalKey::kSlash, '/'},
    {PhysicalKey::kSpace, ' '},
};

// The extra key between left Shift and Z on international keyboards.
constexpr std::uint8_t kNonUsBackslashScan = 0x56;

// Keys whose word does not depend on the layout: the keyboard's named keys.
struct NamedKeyPosition {
  PhysicalKey key;
  NamedKey named;
};
constexpr NamedKeyPosition kNamedKeys[] = {
    {PhysicalKey::kEnter, NamedKey::kEnter},   {PhysicalKey::kKeypadEnter, NamedKey::kEnter},
    {PhysicalKey::kEscape, NamedKey::kEsc},    {PhysicalKey::kBackspace, NamedKey::kBackspace},
    {PhysicalKey::kTab, NamedKey::kTab},       {PhysicalKey::kUp, NamedKey::kUp},
    {PhysicalKey::kDown, NamedKey::kDown},     {PhysicalKey::kLeft, NamedKey::kLeft},
    {PhysicalKey::kRight, NamedKey::kRight},   {PhysicalKey::kHome, NamedKey::kHome},
    {PhysicalKey::kEnd, NamedKey::kEnd},       {PhysicalKey::kPageUp, NamedKey::kPgUp},
    {PhysicalKey::kPageDown, NamedKey::kPgDn}, {PhysicalKey::kInsert, NamedKey::kIns},
    {PhysicalKey::kDelete, NamedKey::kDel},    {PhysicalKey::kF1, NamedKey::kF1},
    {PhysicalKey::kF2, NamedKey::kF2},         {PhysicalKey::kF3, NamedKey::kF3},
    {PhysicalKey::kF4, NamedKey::kF4},         {PhysicalKey::kF5, NamedKey::kF5},
    {PhysicalKey::kF6, NamedKey::kF6},         {PhysicalKey::kF7, NamedKey::kF7},
    {PhysicalKey::kF8, NamedKey::kF8},         {PhysicalKey::kF9, NamedKey::kF9},
    {PhysicalKey::kF10, NamedKey::kF10},       {PhysicalKey::kF11, NamedKey::kF11},
    {PhysicalKey::kF12, NamedKey::kF12},
};

// The numeric keypad: with Num Lock on, digits and the point are text; with it off, the keys
// are the cursor keys printed on them (5 gives nothing). The operators are always text.
struct KeypadKey {
  PhysicalKey key;
  std::uint8_t scan;
  std::optional<KeyStroke> without_num_lock;
};
const KeypadKey kKeypadKeys[] = {
    {PhysicalKey::kKeypad7, 0x47, NamedKeyStroke(NamedKey::kHome)},
    {PhysicalKey::kKeypad8, 0x48, NamedKeyStroke(NamedKey::kUp)},
    {PhysicalKey::kKeypad9, 0x49, NamedKeyStroke(NamedKey::kPgUp)},
    {PhysicalKey::kKeypad4, 0x4B, NamedKeyStroke(NamedKey::kLeft)},
    {PhysicalKey::kKeypad5, 0x4C, std::nullopt},
    {PhysicalKey::kKeypad6, 0x4D, NamedKeyStroke(NamedKey::kRight)},
    {PhysicalKey::kKeypad1, 0x4F, NamedKeyStroke(NamedKey::kEnd)},
    {PhysicalKey::kKeypad2, 0x50, NamedKeyStroke(NamedKey::kDown)},
    {PhysicalKey::kKeypad3, 0x51, NamedKeyStroke(NamedKey::kPgDn)},
    {PhysicalKey::kKeypad0, 0x52, NamedKeyStroke(NamedKey::kIns)},
    {PhysicalKey::kKeypadPeriod, 0x53, NamedKeyStroke(NamedKey::kDel)},
};
struct KeypadOperator {
  PhysicalKey key;
  std::uint8_t scan;
};
constexpr KeypadOperator kKeypadOperators[] = {
    {PhysicalKey::kKeypadMinus, 0x4A},
    {PhysicalKey::kKeypadPlus, 0x4E},
    {PhysicalKey::kKeypadMultiply, 0x37},
    {PhysicalKey::kKeypadDivide, 0x35},
};

std::optional<char> UsCharacter(PhysicalKey key) {
  for (const TextKeyPosition& k : kTextKeys) {
    if (k.key == key) return k.us_character;
  }
  return std::nullopt;
}

std::optional<KeyStroke> NamedStroke(PhysicalKey key) {
  for (const NamedKeyPosition& k : kNamedKeys) {
    if (k.key == key) return NamedKeyStroke(k.named);
  }
  return std::nullopt;
}

// The letter on `key` ('a' to 'z'), or nothing for a key that is not a letter.
std::optional<char> Letter(PhysicalKey key) {
  if (key < PhysicalKey::kA || key > PhysicalKey::kZ) return std::nullopt;
  return static_cast<char>('a' + (static_cast<int>(key) - static_cast<int>(PhysicalKey::kA)));
}

KeyDown Stroke(KeyStroke stroke) {
  return {KeyAction::kStroke, stroke};
}
KeyDown Text(std::uint8_t scan) {
  return {KeyAction::kText, {0, scan}};
}

// Ctrl with a key: letters give their control code (Ctrl+A 0x01 to Ctrl+Z 0x1A), C is Ctrl-Break;
// Enter and Backspace give LF and DEL; the named keys give their own word.
KeyDown WithCtrl(PhysicalKey key) {
  if (key == PhysicalKey::kC) return {KeyAction::kCtrlBreak, {}};
  if (const auto letter = Letter(key))
    return Stroke({static_cast<std::uint8_t>(*letter - 'a' + 1), UsScanCode(*letter)});
  if (key == PhysicalKey::kEnter || key == PhysicalKey::kKeypadEnter)
    return Stroke({10, NamedKeyStroke(NamedKey::kEnter).scan});
  if (key == PhysicalKey::kBackspace)
    return Stroke({127, NamedKeyStroke(NamedKey::kBackspace).scan});
  if (auto named = NamedStroke(key)) return Stroke(*named);
  return {};
}

// Left Alt with a letter gives 0 and the letter's scan code, as the BIOS does.
KeyDown WithAlt(PhysicalKey key) {
  if (const auto letter = Letter(key)) return Stroke({0, UsScanCode(*letter)});
  if (auto named = NamedStroke(key)) return Stroke(*named);
  return {};
}

}  // namespace

KeyDown TranslateKeyDown(PhysicalKey key, unsigned modifiers) {
  const bool ctrl = (modifiers & KeyModifiers::kCtrl) != 0;
  const bool alt = (modifiers & (KeyModifiers::kLeftAlt | KeyModifiers::kRightAlt)) != 0;
  // Right Alt is often AltGr, which types characters of the layout: only left Alt is Alt here.
  const bool left_alt = (modifiers & KeyModifiers::kLeftAlt) != 0;
  const bool shift = (modifiers & KeyModifiers::kShift) != 0;

  // Desktops take PrintScreen for their own screenshots, so F12 saves the screen too; neither
  // program has a use for F12, so it never reaches the PC.
  if (key == PhysicalKey::kF12 && shift && !ctrl && !alt) return {KeyAction::kSaveShownScreen, {}};
  if (key == PhysicalKey::kF11 && shift && !ctrl && !alt) return {KeyAction::kRecord, {}};
  if (key == PhysicalKey::kPrintScreen || key == PhysicalKey::kF12)
    return {KeyAction::kSaveScreen, {}};
  if (key == PhysicalKey::kPause) return ctrl ? KeyDown{KeyAction::kCtrlBreak, {}} : KeyDown{};
  // F7 to F9 reach the programs only as "any key": the host takes them for the PC's settings.
  if (!ctrl && !alt) {
    auto setting = [](SettingKey s) {
      return KeyDown{KeyAction::kSetting, {}, HistoryMove::kLive, s};
    };
    if (key == PhysicalKey::kF7) return setting(SettingKey::kSwitchIceColours);
    if (key == PhysicalKey::kF8) return setting(SettingKey::kFullSpeed);
    if (key == PhysicalKey::kF9) return setting(shift ? SettingKey::kSlower : SettingKey::kFaster);
  }
  if (alt && !ctrl && (key == PhysicalKey::kEnter || key == PhysicalKey::kKeypadEnter)) {
    return {KeyAction::kToggleFullScreen, {}};
  }
  if (ctrl) return WithCtrl(key);
  if (left_alt) return WithAlt(key);

  if (shift) {
    switch (key) {
      case PhysicalKey::kPageUp:
        return {KeyAction::kHistory, {}, HistoryMove::kPageBack};
      case PhysicalKey::kPageDown:
        return {KeyAction::kHistory, {}, HistoryMove::kPageForward};
      case PhysicalKey::kHome:
        return {KeyAction::kHistory, {}, HistoryMove::kOldest};
      case PhysicalKey::kEnd:
        return {KeyAction::kHistory, {}, HistoryMove::kLive};
      default:
        break;
    }
  }
  if (key == PhysicalKey::kTab && shift) return Stroke({0, NamedKeyStroke(NamedKey::kTab).scan});
  if (auto named = NamedStroke(key)) return Stroke(*named);
  for (const KeypadKey& k : kKeypadKeys) {
    if (k.key != key) continue;
    if ((modifiers & KeyModifiers::kNumLock) != 0) return Text(k.scan);
    return k.without_num_lock ? Stroke(*k.without_num_lock) : KeyDown{};
  }
  for (const KeypadOperator& k : kKeypadOperators) {
    if (k.key == key) return Text(k.scan);
  }
  if (key == PhysicalKey::kNonUsBackslash) return Text(kNonUsBackslashScan);
  if (auto us = UsCharacter(key)) return Text(UsScanCode(*us));
  return {};
}

std::optional<KeyStroke> TextKey(char32_t c, std::uint8_t scan) {
  auto code = UnicodeToCp437(c);
  if (!code || *code < 0x20 || *code == 0x7F) return std::nullopt;
  return KeyStroke{*code, scan};
}

}  // namespace pc
