#pragma once
// The BIOS keyboard: the type-ahead queue of (character, scan code) words that INT 16h serves,
// and the Ctrl-Break flag that the BIOS break handler sets.
//
// INT 16h AH=00h takes the oldest word (the machine asks its host for one when the queue is
// empty), AH=01h reports whether one is waiting without taking it. An extended key has
// character 0 and its scan code. Ctrl-Break sets the flag and queues a zero word, so a key test
// finds a key waiting. The queue holds 15 words, as the BIOS's does; a key pressed into a full
// queue is lost.

#include <cstdint>
#include <deque>
#include <optional>
#include <span>

namespace pc {

struct KeyStroke {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  bool operator==(const KeyStroke&) const = default;
};

// The scan code of the key that types printable ASCII character `c` on a US keyboard (shifted
// characters share their key's code), 0 for other characters.
std::uint8_t UsScanCode(char c);

// The keys that type no printable character, by the names key scripts give them, and the BIOS
// word each gives pressed alone. Every host maps the user's keys onto these.
enum class NamedKey {
  kEnter,
  kEsc,
  kBackspace,
  kTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};
struct NamedKeyWord {
  NamedKey key;
  const char* name;  // as a key script writes it in braces: "Enter", "PgUp", "F11"
  KeyStroke stroke;
};
// Every named key, in the order of the enumeration.
std::span<const NamedKeyWord> NamedKeyWords();
KeyStroke NamedKeyStroke(NamedKey key);

// The word of function key F`number` (1 to 12) alone, with Shift or with Ctrl.
enum class FunctionShift { kNone, kShift, kCtrl };
KeyStroke FunctionKeyStroke(int number, FunctionShift shift = FunctionShift::kNone);

class Keyboard {
 public:
  static constexpr std::size_t kQueueWords = 15;

  // Hardware side: a key pressed (the keyboard interrupt stores its word).
  void Press(KeyStroke key);
  void PressCtrlBreak();

  bool has_key() const { return !queue_.empty(); }
  std::optional<KeyStroke> Peek() const;
  std::optional<KeyStroke> Take();
  void Flush() { queue_.clear(); }

  bool is_break_pending() const { return break_pending_; }
  void ClearBreak() { break_pending_ = false; }

 private:
  std::deque<KeyStroke> queue_;
  bool break_pending_ = false;
};

}  // namespace pc
