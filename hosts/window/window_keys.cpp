// The window's keys as physical keys (window_keys.h): SDL's scan codes by position.

#include "hosts/window/window_keys.h"

namespace pc {

namespace {

// Pairs one SDL scan code with one key of the PC. A scan code follows the key's place on the board
// and not its label: on a French AZERTY layout the key marked A reports SDL_SCANCODE_Q and comes
// out as PhysicalKey::kQ.
struct ScanCodeKey {
  SDL_Scancode scan_code;
  PhysicalKey key;
};
// clang-format off
constexpr ScanCodeKey kScanCodeKeys[] = {
    {SDL_SCANCODE_A, PhysicalKey::kA},  {SDL_SCANCODE_B, PhysicalKey::kB},
    {SDL_SCANCODE_C, PhysicalKey::kC},  {SDL_SCANCODE_D, PhysicalKey::kD},
    {SDL_SCANCODE_E, PhysicalKey::kE},  {SDL_SCANCODE_F, PhysicalKey::kF},
    {SDL_SCANCODE_G, PhysicalKey::kG},  {SDL_SCANCODE_H, PhysicalKey::kH},
    {SDL_SCANCODE_I, PhysicalKey::kI},  {SDL_SCANCODE_J, PhysicalKey::kJ},
    {SDL_SCANCODE_K, PhysicalKey::kK},  {SDL_SCANCODE_L, PhysicalKey::kL},
    {SDL_SCANCODE_M, PhysicalKey::kM},  {SDL_SCANCODE_N, PhysicalKey::kN},
    {SDL_SCANCODE_O, PhysicalKey::kO},  {SDL_SCANCODE_P, PhysicalKey::kP},
    {SDL_SCANCODE_Q, PhysicalKey::kQ},  {SDL_SCANCODE_R, PhysicalKey::kR},
    {SDL_SCANCODE_S, PhysicalKey::kS},  {SDL_SCANCODE_T, PhysicalKey::kT},
    {SDL_SCANCODE_U, PhysicalKey::kU},  {SDL_SCANCODE_V, PhysicalKey::kV},
    {SDL_SCANCODE_W, PhysicalKey::kW},  {SDL_SCANCODE_X, PhysicalKey::kX},
    {SDL_SCANCODE_Y, PhysicalKey::kY},  {SDL_SCANCODE_Z, PhysicalKey::kZ},
    {SDL_SCANCODE_1, PhysicalKey::k1},  {SDL_SCANCODE_2, PhysicalKey::k2},
    {SDL_SCANCODE_3, PhysicalKey::k3},  {SDL_SCANCODE_4, PhysicalKey::k4},
    {SDL_SCANCODE_5, PhysicalKey::k5},  {SDL_SCANCODE_6, PhysicalKey::k6},
    {SDL_SCANCODE_7, PhysicalKey::k7},  {SDL_SCANCODE_8, PhysicalKey::k8},
    {SDL_SCANCODE_9, PhysicalKey::k9},  {SDL_SCANCODE_0, PhysicalKey::k0},
    {SDL_SCANCODE_F1, PhysicalKey::kF1},   {SDL_SCANCODE_F2, PhysicalKey::kF2},
    {SDL_SCANCODE_F3, PhysicalKey::kF3},   {SDL_SCANCODE_F4, PhysicalKey::kF4},
    {SDL_SCANCODE_F5, PhysicalKey::kF5},   {SDL_SCANCODE_F6, PhysicalKey::kF6},
    {SDL_SCANCODE_F7, PhysicalKey::kF7},   {SDL_SCANCODE_F8, PhysicalKey::kF8},
    {SDL_SCANCODE_F9, PhysicalKey::kF9},   {SDL_SCANCODE_F10, PhysicalKey::kF10},
    {SDL_SCANCODE_F11, PhysicalKey::kF11}, {SDL_SCANCODE_F12, PhysicalKey::kF12},
    {SDL_SCANCODE_ESCAPE, PhysicalKey::kEscape},
    {SDL_SCANCODE_GRAVE, PhysicalKey::kGrave},
    {SDL_SCANCODE_MINUS, PhysicalKey::kMinus},
    {SDL_SCANCODE_EQUALS, PhysicalKey::kEquals},
    {SDL_SCANCODE_BACKSPACE, PhysicalKey::kBackspace},
    {SDL_SCANCODE_TAB, PhysicalKey::kTab},
    {SDL_SCANCODE_LEFTBRACKET, PhysicalKey::kLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PhysicalKey::kRightBracket},
    {SDL_SCANCODE_BACKSLASH, PhysicalKey::kBackslash},
    {SDL_SCANCODE_CAPSLOCK, PhysicalKey::kCapsLock},
    {SDL_SCANCODE_SEMICOLON, PhysicalKey::kSemicolon},
    {SDL_SCANCODE_APOSTROPHE, PhysicalKey::kApostrophe},
    {SDL_SCANCODE_NONUSHASH, PhysicalKey::kNonUsHash},
    {SDL_SCANCODE_RETURN, PhysicalKey::kEnter},
    {SDL_SCANCODE_LSHIFT, PhysicalKey::kLeftShift},
    {SDL_SCANCODE_NONUSBACKSLASH, PhysicalKey::kNonUsBackslash},
    {SDL_SCANCODE_COMMA, PhysicalKey::kComma},
    {SDL_SCANCODE_PERIOD, PhysicalKey::kPeriod},
    {SDL_SCANCODE_SLASH, PhysicalKey::kSlash},
    {SDL_SCANCODE_RSHIFT, PhysicalKey::kRightShift},
    {SDL_SCANCODE_LCTRL, PhysicalKey::kLeftCtrl},
    {SDL_SCANCODE_LGUI, PhysicalKey::kLeftMeta},
    {SDL_SCANCODE_LALT, PhysicalKey::kLeftAlt},
    {SDL_SCANCODE_SPACE, PhysicalKey::kSpace},
    {SDL_SCANCODE_RALT, PhysicalKey::kRightAlt},
    {SDL_SCANCODE_RGUI, PhysicalKey::kRightMeta},
    {SDL_SCANCODE_RCTRL, PhysicalKey::kRightCtrl},
    {SDL_SCANCODE_PRINTSCREEN, PhysicalKey::kPrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, PhysicalKey::kScrollLock},
    {SDL_SCANCODE_PAUSE, PhysicalKey::kPause},
    {SDL_SCANCODE_INSERT, PhysicalKey::kInsert},
    {SDL_SCANCODE_HOME, PhysicalKey::kHome},
    {SDL_SCANCODE_PAGEUP, PhysicalKey::kPageUp},
    {SDL_SCANCODE_DELETE, PhysicalKey::kDelete},
    {SDL_SCANCODE_END, PhysicalKey::kEnd},
    {SDL_SCANCODE_PAGEDOWN, PhysicalKey::kPageDown},
    {SDL_SCANCODE_UP, PhysicalKey::kUp},
    {SDL_SCANCODE_LEFT, PhysicalKey::kLeft},
    {SDL_SCANCODE_DOWN, PhysicalKey::kDown},
    {SDL_SCANCODE_RIGHT, PhysicalKey::kRight},
    {SDL_SCANCODE_NUMLOCKCLEAR, PhysicalKey::kNumLock},
    {SDL_SCANCODE_KP_DIVIDE, PhysicalKey::kKeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, PhysicalKey::kKeypadMultiply},
    {SDL_SCANCODE_KP_MINUS, PhysicalKey::kKeypadMinus},
    {SDL_SCANCODE_KP_PLUS, PhysicalKey::kKeypadPlus},
    {SDL_SCANCODE_KP_ENTER, PhysicalKey::kKeypadEnter},
    {SDL_SCANCODE_KP_1, PhysicalKey::kKeypad1}, {SDL_SCANCODE_KP_2, PhysicalKey::kKeypad2},
    {SDL_SCANCODE_KP_3, PhysicalKey::kKeypad3}, {SDL_SCANCODE_KP_4, PhysicalKey::kKeypad4},
    {SDL_SCANCODE_KP_5, PhysicalKey::kKeypad5}, {SDL_SCANCODE_KP_6, PhysicalKey::kKeypad6},
    {SDL_SCANCODE_KP_7, PhysicalKey::kKeypad7}, {SDL_SCANCODE_KP_8, PhysicalKey::kKeypad8},
    {SDL_SCANCODE_KP_9, PhysicalKey::kKeypad9}, {SDL_SCANCODE_KP_0, PhysicalKey::kKeypad0},
    {SDL_SCANCODE_KP_PERIOD, PhysicalKey::kKeypadPeriod},
};
// clang-format on

}  // namespace

// Searches the table from the front and stops at the first row that matches. The order of the rows
// is free as long as a scan code stands in one row only; a second row for the same code would
// never be reached. The main Enter and the keypad's have codes of their own and stay apart:
// SDL_SCANCODE_RETURN gives kEnter, SDL_SCANCODE_KP_ENTER gives kKeypadEnter.
std::optional<PhysicalKey> PhysicalKeyOf(SDL_Scancode key) {
  for (const ScanCodeKey& k : kScanCodeKeys) {
    if (k.scan_code == key) return k.key;
  }
  // Scan codes without a row end here, SDL_SCANCODE_UNKNOWN and F13 upwards among them; a further
  // key needs a row in the table.
  return std::nullopt;
}

// Tests SDL's bits group by group and sets the matching flag, so no SDL bit value passes through
// as it is. Left Shift with left Ctrl arrives as 0x0001 | 0x0040 = 0x0041 and leaves as kShift |
// kCtrl. Caps Lock and the GUI keys have no test, so their bits are dropped.
unsigned KeyModifiersOf(std::uint16_t sdl_modifiers) {
  unsigned modifiers = 0;
  // KMOD_SHIFT is a mask of two bits, left and right. Testing against 0 accepts either key, where
  // comparing with the whole mask would demand both; KMOD_CTRL works the same way.
  if ((sdl_modifiers & KMOD_SHIFT) != 0) modifiers |= KeyModifiers::kShift;
  if ((sdl_modifiers & KMOD_CTRL) != 0) modifiers |= KeyModifiers::kCtrl;
  // Alt keeps its sides apart, unlike Shift and Ctrl, and both flags can be set together. A single
  // test on KMOD_ALT would lose which of the two is held.
  if ((sdl_modifiers & KMOD_LALT) != 0) modifiers |= KeyModifiers::kLeftAlt;
  if ((sdl_modifiers & KMOD_RALT) != 0) modifiers |= KeyModifiers::kRightAlt;
  // This bit is the state of the lock, not a key being held down.
  if ((sdl_modifiers & KMOD_NUM) != 0) modifiers |= KeyModifiers::kNumLock;
  return modifiers;
}

KeyDown TranslateWindowKey(SDL_Scancode key, std::uint16_t sdl_modifiers) {
  const std::optional<PhysicalKey> physical = PhysicalKeyOf(key);
  // A key without a row gives an empty KeyDown whatever modifiers are held. The check has to come
  // before the next line, because dereferencing an empty optional is undefined.
  if (!physical) return {};
  return TranslateKeyDown(*physical, KeyModifiersOf(sdl_modifiers));
}

}  // namespace pc
