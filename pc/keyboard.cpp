#include "pc/keyboard.h"

#include <cstring>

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
    if (const char* p = std::strchr(row.plain, c); p != nullptr && c != '\0') {
      return static_cast<std::uint8_t>(row.first + (p - row.plain));
    }
    if (const char* p = std::strchr(row.shifted, c); p != nullptr && c != '\0') {
      return static_cast<std::uint8_t>(row.first + (p - row.shifted));
    }
  }
  return 0;
}

void Keyboard::Press(KeyStroke key) {
  if (queue_.size() < kQueueWords) queue_.push_back(key);
}

void Keyboard::PressCtrlBreak() {
  break_pending_ = true;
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
