// DOS character output (dos_output.h): the column count, the TAB expansion and the keyboard check.

#include "pc/console/dos_output.h"

namespace pc {

void DosConsole::PutTab() {
  int blanks = 8 - carpos_ % 8;
  for (int i = 0; i < blanks; ++i) Output(' ');
}

void DosConsole::CheckKeyboard() {
  bytes_since_check_ = 0;
  if (check_keyboard) check_keyboard();
}

}  // namespace pc
