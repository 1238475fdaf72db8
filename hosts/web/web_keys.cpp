// Browser keys as BIOS words (web_keys.h): the page's position names, then the window's tables.

#include "hosts/web/web_keys.h"

namespace pc {

namespace {

// Position names that are not a letter, a digit or a function key.
struct CodeName {
  std::string_view code;
  SDL_Scancode key;
};
constexpr CodeName kCodeNames[] = {
    {"Enter", SDL_SCANCODE_RETURN},
    {"Escape", SDL_SCANCODE_ESCAPE},
    {"Backspace", SDL_SCANCODE_BACKSPACE},
    {"Tab", SDL_SCANCODE_TAB},
    {"Space", SDL_SCANCODE_SPACE},
    {"Minus", SDL_SCANCODE_MINUS},
    {"Equal", SDL_SCANCODE_EQUALS},
    {"BracketLeft", SDL_SCANCODE_LEFTBRACKET},
    {"BracketRight", SDL_SCANCODE_RIGHTBRACKET},
    {"Backslash", SDL_SCANCODE_BACKSLASH},
    {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
    {"Semicolon", SDL_SCANCODE_SEMICOLON},
    {"Quote", SDL_SCANCODE_APOSTROPHE},
    {"Backquote", SDL_SCANCODE_GRAVE},
    {"Comma", SDL_SCANCODE_COMMA},
    {"Period", SDL_SCANCODE_PERIOD},
    {"Slash", SDL_SCANCODE_SLASH},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"PrintScreen", SDL_SCANCODE_PRINTSCREEN},
    {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"Pause", SDL_SCANCODE_PAUSE},
    {"Insert", SDL_SCANCODE_INSERT},
    {"Home", SDL_SCANCODE_HOME},
    {"PageUp", SDL_SCANCODE_PAGEUP},
    {"Delete", SDL_SCANCODE_DELETE},
    {"End", SDL_SCANCODE_END},
    {"PageDown", SDL_SCANCODE_PAGEDOWN},
    {"ArrowRight", SDL_SCANCODE_RIGHT},
    {"ArrowLeft", SDL_SCANCODE_LEFT},
    {"ArrowDown", SDL_SCANCODE_DOWN},
    {"ArrowUp", SDL_SCANCODE_UP},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR},
    {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
    {"NumpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"NumpadSubtract", SDL_SCANCODE_KP_MINUS},
    {"NumpadAdd", SDL_SCANCODE_KP_PLUS},
    {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
    {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD},
    {"Numpad0", SDL_SCANCODE_KP_0},
    {"Numpad1", SDL_SCANCODE_KP_1},
    {"Numpad2", SDL_SCANCODE_KP_2},
    {"Numpad3", SDL_SCANCODE_KP_3},
    {"Numpad4", SDL_SCANCODE_KP_4},
    {"Numpad5", SDL_SCANCODE_KP_5},
    {"Numpad6", SDL_SCANCODE_KP_6},
    {"Numpad7", SDL_SCANCODE_KP_7},
    {"Numpad8", SDL_SCANCODE_KP_8},
    {"Numpad9", SDL_SCANCODE_KP_9},
    {"ControlLeft", SDL_SCANCODE_LCTRL},
    {"ControlRight", SDL_SCANCODE_RCTRL},
    {"ShiftLeft", SDL_SCANCODE_LSHIFT},
    {"ShiftRight", SDL_SCANCODE_RSHIFT},
    {"AltLeft", SDL_SCANCODE_LALT},
    {"AltRight", SDL_SCANCODE_RALT},
    {"MetaLeft", SDL_SCANCODE_LGUI},
    {"MetaRight", SDL_SCANCODE_RGUI},
};

// "KeyA".."KeyZ", "Digit0".."Digit9" and "F1".."F12": a prefix and a run of keys in order.
std::optional<SDL_Scancode> InRun(std::string_view code, std::string_view prefix,
                                  std::string_view names, SDL_Scancode first) {
  if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view rest = code.substr(prefix.size());
  for (std::size_t i = 0, start = 0; start < names.size(); ++i) {
    std::size_t end = names.find(' ', start);
    if (end == std::string_view::npos) end = names.size();
    if (names.substr(start, end - start) == rest) {
      return static_cast<SDL_Scancode>(static_cast<int>(first) + static_cast<int>(i));
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SDL_Scancode> PhysicalKeyByCode(std::string_view code) {
  for (const CodeName& c : kCodeNames) {
    if (c.code == code) return c.key;
  }
  if (auto key = InRun(code, "Key", "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z",
                       SDL_SCANCODE_A)) {
    return key;
  }
  // The digit keys run 1 to 9, then 0, as on the keyboard.
  if (auto key = InRun(code, "Digit", "1 2 3 4 5 6 7 8 9 0", SDL_SCANCODE_1)) return key;
  return InRun(code, "F", "1 2 3 4 5 6 7 8 9 10 11 12", SDL_SCANCODE_F1);
}

KeyDown TranslatePageKey(std::string_view code, int modifiers, char32_t text) {
  const auto key = PhysicalKeyByCode(code);
  if (!key) return {};
  int mod = 0;
  if ((modifiers & PageModifiers::kShift) != 0) mod |= KMOD_LSHIFT;
  if ((modifiers & PageModifiers::kCtrl) != 0) mod |= KMOD_LCTRL;
  if ((modifiers & PageModifiers::kLeftAlt) != 0) mod |= KMOD_LALT;
  if ((modifiers & PageModifiers::kRightAlt) != 0) mod |= KMOD_RALT;
  if ((modifiers & PageModifiers::kNumLock) != 0) mod |= KMOD_NUM;
  KeyDown down = TranslateKeyDown(*key, static_cast<std::uint16_t>(mod));
  if (down.action != KeyAction::kText) return down;
  // The window waits for the text input of a text key; in a page the text comes with the key.
  if (text == 0) return {};
  auto stroke = TextKey(text, down.stroke.scan);
  if (!stroke) return {};
  return {KeyAction::kStroke, *stroke};
}

}  // namespace pc
