/*
 * Turns characters, named keys and function keys into BIOS key words, and keeps the words waiting
 * for the program. The lookups read constant tables and change nothing, while the queue and the
 * break flag are each Keyboard's own state. Words enter at the back of the queue and leave at the
 * front. A break is recorded apart from its queued word, so taking or flushing words does not
 * clear it.
 */
#include "pc/keyboard.h"

#include <cstring>
#include <iterator>

namespace pc {

std::uint8_t UsScanCode(char c) {
  // Rows of the US keyboard with the scan code of their first key; shifted characters share
  // the key of their unshifted one.
  struct Row {
    const char* plain;
    const char* shifted;
    std::uint8_t first;
  };
  static constexpr Row kRows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 0x02},
      {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
  };
  if (c == ' ') return 0x39;
  for (const Row& row : kRows) {
    // strchr also finds a string's terminator, so a zero character would match at the end of the
    // first row; the test for '\0' keeps it at 0.
    if (const char* p = std::strchr(row.plain, c); p != nullptr && c != '\0') {
      // The place in the row is added to the first key's code: 'e' is third in its row, giving
      // 0x10 + 2 = 0x12.
      return static_cast<std::uint8_t>(row.first + (p - row.plain));
    }
    if (const char* p = std::strchr(row.shifted, c); p != nullptr && c != '\0') {
      return static_cast<std::uint8_t>(row.first + (p - row.shifted));
    }
  }
  return 0;
}

namespace {

// The scan codes of F1 to F12 alone, with Shift and with Ctrl (F11 and F12 came later and were
// numbered after the rest).
constexpr std::uint8_t kFunctionScan[3][12] = {
    {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134},
    {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136},
    {94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 137, 138},
};

constexpr KeyStroke Extended(std::uint8_t scan) {
  return {0, scan};
}
constexpr KeyStroke F(int number) {
  return Extended(kFunctionScan[0][number - 1]);
}

constexpr NamedKeyWord kNamedKeyWords[] = {
    {NamedKey::kEnter, "Enter", {13, 0x1C}},
    {NamedKey::kEsc, "Esc", {27, 0x01}},
    {NamedKey::kBackspace, "Backspace", {8, 0x0E}},
    {NamedKey::kTab, "Tab", {9, 0x0F}},
    {NamedKey::kUp, "Up", Extended(72)},
    {NamedKey::kDown, "Down", Extended(80)},
    {NamedKey::kLeft, "Left", Extended(75)},
    {NamedKey::kRight, "Right", Extended(77)},
    {NamedKey::kHome, "Home", Extended(71)},
    {NamedKey::kEnd, "End", Extended(79)},
    {NamedKey::kPgUp, "PgUp", Extended(73)},
    {NamedKey::kPgDn, "PgDn", Extended(81)},
    {NamedKey::kIns, "Ins", Extended(82)},
    {NamedKey::kDel, "Del", Extended(83)},
    {NamedKey::kF1, "F1", F(1)},
    {NamedKey::kF2, "F2", F(2)},
    {NamedKey::kF3, "F3", F(3)},
    {NamedKey::kF4, "F4", F(4)},
    {NamedKey::kF5, "F5", F(5)},
    {NamedKey::kF6, "F6", F(6)},
    {NamedKey::kF7, "F7", F(7)},
    {NamedKey::kF8, "F8", F(8)},
    {NamedKey::kF9, "F9", F(9)},
    {NamedKey::kF10, "F10", F(10)},
    {NamedKey::kF11, "F11", F(11)},
    {NamedKey::kF12, "F12", F(12)},
};

// NamedKeyStroke looks a key up by its place.
constexpr bool IsInEnumerationOrder() {
  for (std::size_t i = 0; i < std::size(kNamedKeyWords); ++i) {
    if (static_cast<std::size_t>(kNamedKeyWords[i].key) != i) return false;
  }
  return true;
}
// A row out of place stops the build, since NamedKeyStroke would return another key's word for it.
static_assert(IsInEnumerationOrder());

}  // namespace

std::span<const NamedKeyWord> NamedKeyWords() {
  return kNamedKeyWords;
}

// The index is not range-checked, so `key` must be an enumerator with a row in the table.
KeyStroke NamedKeyStroke(NamedKey key) {
  return kNamedKeyWords[static_cast<std::size_t>(key)].stroke;
}

// The value of `shift` picks the table row: F5 with kCtrl reads row 2, column 4, giving {0, 98}. A
// number outside 1 to 12 gives the zero word.
KeyStroke FunctionKeyStroke(int number, FunctionShift shift) {
  if (number < 1 || number > 12) return {};
  return Extended(kFunctionScan[static_cast<int>(shift)][number - 1]);
}

void Keyboard::Press(KeyStroke key) {
  if (queue_.size() < kQueueWords) queue_.push_back(key);
}

void Keyboard::PressCtrlBreak() {
  break_pending_ = true;
  // With a full queue this word is dropped, but the flag stays set and has_key() is already true.
  Press(KeyStroke{0, 0});
}

std::optional<KeyStroke> Keyboard::Peek() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.front();
}

std::optional<KeyStroke> Keyboard::Take() {
  if (queue_.empty()) return std::nullopt;
  KeyStroke k = queue_.front();
  queue_.pop_front();
  return k;
}

}  // namespace pc
