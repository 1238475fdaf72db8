// The ANSI console driver (ansi_console.h): writing characters and running the commands.

#include "pc/console/ansi_console.h"

#include <algorithm>
#include <cstring>

#include "pc/console/ordinary_bytes.h"

namespace pc {

namespace {

// SGR 30-37 and 40-47 number the colours red = 1, green = 2, blue = 4; the attribute byte has
// blue in bit 0 and red in bit 2.
constexpr std::uint8_t kSgrColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The first parameter as a count for A B C D: 0 means 1.
int MoveCount(const AnsiCommand& command) {
  int n = command.slot(0);
  return n == 0 ? 1 : n;
}

}  // namespace

void AnsiConsole::Write(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    std::size_t done =
        *next == AnsiParser::kEsc || parser_.state() == AnsiParser::State::kParameters
            ? WriteSequence(next, left)
            : WriteGlyphRun(next, left);
    if (done == 0) {
      parser_.Feed(*next, *this);
      done = 1;
    }
    next += done;
    left -= done;
  }
}

std::size_t AnsiConsole::WriteGlyphRun(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0 || !IsOrdinaryByte(bytes[0]) || parser_.state() != AnsiParser::State::kText) {
    return 0;
  }
  const BiosVideoData& bios = vga_.bios();
  int page = bios.active_page & 7;
  int column = bios.cursor_column(page);
  int row = bios.cursor_row(page);
  // The glyph in the last column moves the cursor on by the rules of AfterLastColumn. The BIOS
  // keeps the cursor column in one byte, so on a screen wider than that the cursor wraps to 0
  // one glyph before; both go byte by byte.
  int last_column = std::min<int>(bios.columns, 256) - 1;
  if (column >= last_column) return 0;
  std::size_t n =
      OrdinaryRunLength(bytes, std::min(size, static_cast<std::size_t>(last_column - column)));
  if (n == 0) return 0;
  // A cursor the program put below the last row has no cell in the page's block.
  std::uint8_t* cells = vga_.ActivePageCells();
  if (cells == nullptr || row >= bios.rows_minus_one + 1) return 0;
  std::uint8_t* cell =
      cells + (static_cast<std::size_t>(row) * bios.columns + static_cast<std::size_t>(column)) * 2;
  const std::uint8_t attribute = attribute_;  // not read again after every cell written
  for (std::size_t i = 0; i < n; ++i) {
    cell[2 * i] = bytes[i];
    cell[2 * i + 1] = attribute;
  }
  vga_.SetCursorPosition(page, column + static_cast<int>(n), row);
  return n;
}

AnsiConsole::Screen AnsiConsole::ReadBios() const {
  const BiosVideoData& bios = vga_.bios();
  int page = bios.active_page & 7;
  return Screen{page, bios.columns, bios.rows_minus_one + 1, bios.cursor_column(page),
                bios.cursor_row(page)};
}

void AnsiConsole::LineFeed(const Screen& s, int column) {
  int row = s.row + 1;
  if (row >= s.rows) {
    row = s.rows - 1;
    if (vga_.is_graphics_mode()) {
      // Outside text modes the BIOS scrolls, as a teletype line feed.
      MoveTo(s, column, row);
      vga_.Teletype(0x0A);
      return;
    }
    // In text modes the driver moves the rows of the active page up in screen memory itself.
    vga_.ScrollActivePageUp(attribute_);
  }
  MoveTo(s, column, row);
}

void AnsiConsole::AfterLastColumn() {
  Screen s = ReadBios();
  if (wrap_on_) {
    // No deferred wrap: the cursor goes on to the next row at once, scrolling on the last one.
    LineFeed(s, 0);
  } else {
    // Wrap off: the last column is written over and over.
    MoveTo(s, s.columns - 1, s.row);
  }
}

void AnsiConsole::OnControl(std::uint8_t byte) {
  Screen s = ReadBios();
  switch (byte) {
    case 0x0D:
      MoveTo(s, 0, s.row);
      break;
    case 0x0A:
      // A line feed only: the column stays.
      LineFeed(s, s.column);
      break;
    case 0x08:
      // Nothing is erased, and the cursor never goes back to the row above.
      if (s.column > 0) MoveTo(s, s.column - 1, s.row);
      break;
    case 0x07:
      vga_.Teletype(0x07);
      break;
    default:
      break;
  }
}

void AnsiConsole::OnCommand(const AnsiCommand& command) {
  switch (command.final_byte()) {
    case 'H':
    case 'f':
      CursorPosition(command);
      break;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      CursorMove(command);
      break;
    case 's': {
      Screen s = ReadBios();
      saved_column_ = s.column;
      saved_row_ = s.row;
      break;
    }
    case 'u':
      RestorePosition();
      break;
    case 'J':
      EraseScreen();
      break;
    case 'K':
      EraseLine();
      break;
    case 'm':
      SelectGraphicRendition(command);
      break;
    case 'h':
      SetMode(command, true);
      break;
    case 'l':
      SetMode(command, false);
      break;
    default:
      // n (status request): no reply, anywhere. p (key reassignment): parsed and discarded.
      // q (extended keyboard switch) and R (a position report): nothing to do.
      break;
  }
}

void AnsiConsole::CursorPosition(const AnsiCommand& command) {
  Screen s = ReadBios();
  int row = command.slot(0);
  int column = command.slot(1);
  if (row == 0) row = 1;
  // A row below the screen drops the whole sequence: the cursor stays where it is.
  if (row > s.rows) return;
  if (column == 0) column = 1;
  column = std::min(column, s.columns);
  MoveTo(s, column - 1, row - 1);
}

void AnsiConsole::CursorMove(const AnsiCommand& command) {
  Screen s = ReadBios();
  int n = MoveCount(command);
  int column = s.column, row = s.row;
  switch (command.final_byte()) {
    case 'A':
      row = std::max(0, row - n);
      break;
    case 'B':
      row = std::min(s.rows - 1, row + n);
      break;
    case 'C':
      column = std::min(s.columns - 1, column + n);
      break;
    default:
      column = std::max(0, column - n);
      break;
  }
  MoveTo(s, column, row);
}

void AnsiConsole::RestorePosition() {
  Screen s = ReadBios();
  // The position may have been saved on a taller or wider screen than the one shown now.
  MoveTo(s, std::min(saved_column_, s.columns - 1), std::min(saved_row_, s.rows - 1));
}

void AnsiConsole::EraseScreen() {
  // The parameter is never read: 0J, 1J and 2J all blank the whole screen and home the cursor.
  Screen s = ReadBios();
  vga_.ScrollUp(0, attribute_, 0, 0, s.rows - 1, s.columns - 1);
  MoveTo(s, 0, 0);
}

void AnsiConsole::EraseLine() {
  // The parameter is never read: from the cursor to the end of its row, the cursor stays.
  Screen s = ReadBios();
  if (s.row >= s.rows || s.column >= s.columns) return;
  vga_.ScrollUp(0, attribute_, s.row, s.column, s.row, s.columns - 1);
}

void AnsiConsole::SelectGraphicRendition(const AnsiCommand& command) {
  // Each code keeps the bits of a mask and sets others; codes outside the table change nothing.
  std::uint8_t a = attribute_;
  for (int i = 0; i < command.count(); ++i) {
    int code = command.slot(i);
    if (code == 0) {
      a = 0x07;
    } else if (code == 1) {
      a |= 0x08;  // bright
    } else if (code == 4) {
      a = static_cast<std::uint8_t>((a & 0xF8) | 0x01);  // "underline" on colour: blue
    } else if (code == 5) {
      a |= 0x80;  // blink
    } else if (code == 7) {
      a = static_cast<std::uint8_t>((a & 0xF8) | 0x70);  // reverse: black on light grey
    } else if (code == 8) {
      a &= 0x88;  // concealed: black on black, bright and blink kept
    } else if (code >= 30 && code <= 37) {
      a = static_cast<std::uint8_t>((a & 0xF8) | kSgrColour[code - 30]);
    } else if (code >= 40 && code <= 47) {
      a = static_cast<std::uint8_t>((a & 0x8F) | (kSgrColour[code - 40] << 4));
    }
  }
  attribute_ = a;
}

void AnsiConsole::SetMode(const AnsiCommand& command, bool set) {
  switch (command.slot(0)) {
    case 7:
      wrap_on_ = set;
      break;
    case 2:
    case 3:
      // The 80x25 colour text mode, for h and l alike: screen cleared, cursor home, 25 rows.
      vga_.SetMode(3);
      break;
    default:
      // 40-column and graphics modes are not part of this console; other numbers mean nothing.
      break;
  }
}

}  // namespace pc
