// Browser keys as BIOS words (web_keys.h): the page's position names, then the physical key tables.

#include "hosts/web/web_keys.h"

namespace pc {

namespace {

// Position names that are not a letter, a digit or a function key.
struct CodeName {
  std::string_view code;
  PhysicalKey key;
};
constexpr CodeName kCodeNames[] = {
    {"Enter", PhysicalKey::kEnter},
    {"Escape", PhysicalKey::kEscape},
    {"Backspace", PhysicalKey::kBackspace},
    {"Tab", PhysicalKey::kTab},
    {"Space", PhysicalKey::kSpace},
    {"Minus", PhysicalKey::kMinus},
    {"Equal", PhysicalKey::kEquals},
    {"BracketLeft", PhysicalKey::kLeftBracket},
    {"BracketRight", PhysicalKey::kRightBracket},
    {"Backslash", PhysicalKey::kBackslash},
    {"IntlBackslash", PhysicalKey::kNonUsBackslash},
    {"Semicolon", PhysicalKey::kSemicolon},
    {"Quote", PhysicalKey::kApostrophe},
    {"Backquote", PhysicalKey::kGrave},
    {"Comma", PhysicalKey::kComma},
    {"Period", PhysicalKey::kPeriod},
    {"Slash", PhysicalKey::kSlash},
    {"CapsLock", PhysicalKey::kCapsLock},
    {"PrintScreen", PhysicalKey::kPrintScreen},
    {"ScrollLock", PhysicalKey::kScrollLock},
    {"Pause", PhysicalKey::kPause},
    {"Insert", PhysicalKey::kInsert},
    {"Home", PhysicalKey::kHome},
    {"PageUp", PhysicalKey::kPageUp},
    {"Delete", PhysicalKey::kDelete},
    {"End", PhysicalKey::kEnd},
    {"PageDown", PhysicalKey::kPageDown},
    {"ArrowRight", PhysicalKey::kRight},
    {"ArrowLeft", PhysicalKey::kLeft},
    {"ArrowDown", PhysicalKey::kDown},
    {"ArrowUp", PhysicalKey::kUp},
    {"NumLock", PhysicalKey::kNumLock},
    {"NumpadDivide", PhysicalKey::kKeypadDivide},
    {"NumpadMultiply", PhysicalKey::kKeypadMultiply},
    {"NumpadSubtract", PhysicalKey::kKeypadMinus},
    {"NumpadAdd", PhysicalKey::kKeypadPlus},
    {"NumpadEnter", PhysicalKey::kKeypadEnter},
    {"NumpadDecimal", PhysicalKey::kKeypadPeriod},
    {"Numpad0", PhysicalKey::kKeypad0},
    {"Numpad1", PhysicalKey::kKeypad1},
    {"Numpad2", PhysicalKey::kKeypad2},
    {"Numpad3", PhysicalKey::kKeypad3},
    {"Numpad4", PhysicalKey::kKeypad4},
    {"Numpad5", PhysicalKey::kKeypad5},
    {"Numpad6", PhysicalKey::kKeypad6},
    {"Numpad7", PhysicalKey::kKeypad7},
    {"Numpad8", PhysicalKey::kKeypad8},
    {"Numpad9", PhysicalKey::kKeypad9},
    {"ControlLeft", PhysicalKey::kLeftCtrl},
    {"ControlRight", PhysicalKey::kRightCtrl},
    {"ShiftLeft", PhysicalKey::kLeftShift},
    {"ShiftRight", PhysicalKey::kRightShift},
    {"AltLeft", PhysicalKey::kLeftAlt},
    {"AltRight", PhysicalKey::kRightAlt},
    {"MetaLeft", PhysicalKey::kLeftMeta},
    {"MetaRight", PhysicalKey::kRightMeta},
};

// "KeyA".."KeyZ", "Digit0".."Digit9" and "F1".."F12": a prefix and a run of keys in order.
std::optional<PhysicalKey> InRun(std::string_view code, std::string_view prefix,
                                 std::string_view names, PhysicalKey first) {
  if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view rest = code.substr(prefix.size());
  for (std::size_t i = 0, start = 0; start < names.size(); ++i) {
    std::size_t end = names.find(' ', start);
    if (end == std::string_view::npos) end = names.size();
    if (names.substr(start, end - start) == rest) {
      return static_cast<PhysicalKey>(static_cast<int>(first) + static_cast<int>(i));
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PhysicalKey> PhysicalKeyByCode(std::string_view code) {
  for (const CodeName& c : kCodeNames) {
    if (c.code == code) return c.key;
  }
  if (auto key = InRun(code, "Key", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z",
                       PhysicalKey::kA)) {
    return key;
  }
  // The digit keys run 1 to 9, then 0, as on the keyboard.
  if (auto key = InRun(code, "Digit", "1 2 3 4 5 6 7 8 9 0", PhysicalKey::k1)) return key;
  return InRun(code, "F", "1 2 3 4 5 6 7 8 9 10 11 12", PhysicalKey::kF1);
}

KeyDown TranslatePageKey(std::string_view code, int modifiers, char32_t text) {
  const auto key = PhysicalKeyByCode(code);
  if (!key) return {};
  unsigned held = 0;
  if ((modifiers & PageModifiers::kShift) != 0) held |= KeyModifiers::kShift;
  if ((modifiers & PageModifiers::kCtrl) != 0) held |= KeyModifiers::kCtrl;
  if ((modifiers & PageModifiers::kLeftAlt) != 0) held |= KeyModifiers::kLeftAlt;
  if ((modifiers & PageModifiers::kRightAlt) != 0) held |= KeyModifiers::kRightAlt;
  if ((modifiers & PageModifiers::kNumLock) != 0) held |= KeyModifiers::kNumLock;
  KeyDown down = TranslateKeyDown(*key, held);
  if (down.action != KeyAction::kText) return down;
  // The window waits for the text input of a text key; in a page the text comes with the key.
  if (text == 0) return {};
  auto stroke = TextKey(text, down.stroke.scan);
  if (!stroke) return {};
  return {KeyAction::kStroke, *stroke};
}

}  // namespace pc
