#include "pc/keyboard.h"

namespace pc {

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
