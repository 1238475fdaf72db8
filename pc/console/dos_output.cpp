// DOS character output (dos_output.h): the column count, the TAB expansion and the keyboard check.

#include "pc/console/dos_output.h"

#include "pc/console/ansi_console_rules.h"

namespace pc {

void DosConsole::PutTab() {
  int blanks = 8 - carpos_ % 8;
  for (int i = 0; i < blanks; ++i) Output(' ');
}

// DOS's side of a write, as the driver's write carries it (ConsoleRoad).
struct DosConsole::Road {
  static constexpr bool kExpandsTabs = true;
  static constexpr std::size_t kCheckInterval = kKeyboardCheckInterval;
  DosConsole& dos;
  RoadCounts counts() const {
    return {dos.carpos_,
            static_cast<std::size_t>(kKeyboardCheckInterval - 1 - dos.bytes_since_check_)};
  }
  void set_counts(RoadCounts c) {
    dos.carpos_ = c.carpos;
    dos.bytes_since_check_ =
        static_cast<std::uint8_t>(kKeyboardCheckInterval - 1 - static_cast<int>(c.before_check));
  }
  void CheckKeyboard() { dos.CheckKeyboard(); }
  bool TakeInertCheck() {
    if (!dos.is_keyboard_check_inert || !dos.is_keyboard_check_inert()) return false;
    if (dos.check_keyboard) dos.check_keyboard();
    return true;
  }
  void PutTab() { dos.PutTab(); }
};

void DosConsole::Write(std::span<const std::uint8_t> bytes) {
  Road road{*this};
  driver_.Write(bytes, road);
}

void DosConsole::CheckKeyboard() {
  bytes_since_check_ = 0;
  if (check_keyboard) check_keyboard();
}

}  // namespace pc
