// The console driver (ansi_console.h): its writes for the driver alone, and the rules a write
// seldom meets, each working on the BIOS as it stands when it is called.

#include "pc/console/ansi_console_rules.h"

namespace pc {

void AnsiConsole::Write(std::uint8_t byte) {
  parser_.Feed(byte, *this);
}

void AnsiConsole::Write(std::span<const std::uint8_t> bytes) {
  Alone alone;
  Write(bytes, alone);
}

void AnsiConsole::TeletypeLineFeed(int column) {
  // Outside text modes the BIOS scrolls, as a teletype line feed.
  Screen s = Load();
  MoveTo(s, column, s.rows - 1);
  Store(s);
  vga_.Teletype(0x0A);
}

void AnsiConsole::OtherCommand(const AnsiCommand& command) {
  Screen s = Load();
  switch (command.final_byte()) {
    case 'J':
      EraseScreen(s);
      break;
    case 'K':
      EraseLine(s);
      break;
    case 'h':
      SetMode(s, command, true);
      break;
    case 'l':
      SetMode(s, command, false);
      break;
    default:
      break;
  }
  Store(s);
}

void AnsiConsole::EraseScreen(Screen& s) {
  // The parameter is never read: 0J, 1J and 2J all blank the whole screen and home the cursor.
  vga_.ScrollUp(0, s.attribute, 0, 0, s.rows - 1, s.columns - 1);
  MoveTo(s, 0, 0);
}

void AnsiConsole::EraseLine(Screen& s) {
  // The parameter is never read: from the cursor to the end of its row, the cursor stays.
  if (s.row >= s.rows || s.column >= s.columns) return;
  vga_.ScrollUp(0, s.attribute, s.row, s.column, s.row, s.columns - 1);
}

void AnsiConsole::SetMode(Screen& s, const AnsiCommand& command, bool set) {
  switch (command.slot(0)) {
    case 7:
      wrap_on_ = set;
      break;
    case 2:
    case 3:
      // The 80x25 colour text mode, for h and l alike: screen cleared, cursor home, 25 rows.
      vga_.SetMode(3);
      s = Load();
      break;
    default:
      // 40-column and graphics modes are not part of this console; other numbers mean nothing.
      break;
  }
}

}  // namespace pc
