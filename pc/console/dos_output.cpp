// DOS character output (dos_output.h): the column count, the TAB expansion and the keyboard check.

#include "pc/console/dos_output.h"

#include <algorithm>

namespace pc {

void DosConsole::PutTab() {
  int blanks = 8 - carpos_ % 8;
  for (int i = 0; i < blanks; ++i) Output(' ');
}

void DosConsole::Write(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // The byte that makes the 64th goes by itself, after the check.
    std::size_t before_check = kKeyboardCheckInterval - 1 - bytes_since_check_;
    std::size_t limit = std::min(left, before_check);
    std::size_t done = 0;
    std::size_t columns = 0;
    if (*next == AnsiParser::kEsc || driver_.parser_state() == AnsiParser::State::kParameters) {
      // A sequence or the rest of one: its bytes count a column each, but for the ESC.
      done = driver_.WriteSequence(next, limit);
      columns = done > 0 && *next == AnsiParser::kEsc ? done - 1 : done;
    } else {
      done = driver_.WriteGlyphRun(next, limit);
      columns = done;
    }
    if (done > 0) {
      // Every ordinary byte counts one column; the count wraps in its byte.
      carpos_ = static_cast<std::uint8_t>(carpos_ + columns);
      bytes_since_check_ = static_cast<std::uint8_t>(bytes_since_check_ + done);
    } else {
      PutChar(*next);
      done = 1;
    }
    next += done;
    left -= done;
  }
}

void DosConsole::CheckKeyboard() {
  bytes_since_check_ = 0;
  if (check_keyboard) check_keyboard();
}

}  // namespace pc
