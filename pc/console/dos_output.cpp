// DOS character output (dos_output.h): the column count, the TAB expansion and the keyboard check.

#include "pc/console/dos_output.h"

namespace pc {

void DosConsole::PutChar(std::uint8_t byte) {
  if (byte == 0x09) {
    int blanks = 8 - carpos_ % 8;
    for (int i = 0; i < blanks; ++i) Output(' ');
    return;
  }
  Output(byte);
}

void DosConsole::Output(std::uint8_t byte) {
  if (byte >= 0x20 && byte != 0x7F) {
    ++carpos_;
  } else if (byte == 0x0D) {
    carpos_ = 0;
  } else if (byte == 0x08) {
    --carpos_;
  }
  if (++bytes_since_check_ == kKeyboardCheckInterval) {
    bytes_since_check_ = 0;
    if (check_keyboard) check_keyboard();
  }
  driver_.Write(byte);
}

}  // namespace pc
