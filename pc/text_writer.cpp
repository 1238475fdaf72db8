/*
 * Turns a string into cells and cursor moves on page 0, tracking the position in locals and
 * handing it back to the BIOS cursor.
 */
#include "pc/text_writer.h"

namespace pc {

void TextWriter::NewLine(int& row) {
  if (row >= kWindowRows - 1) {
    vga_.ScrollUp(1, attribute, 0, 0, kWindowRows - 1, kWindowColumns - 1);
    row = kWindowRows - 1;
  } else {
    ++row;
  }
}

void TextWriter::Write(std::string_view text) {
  int column = vga_.bios().cursor_column(0);
  int row = vga_.bios().cursor_row(0);
  for (char c : text) {
    auto byte = static_cast<std::uint8_t>(c);
    switch (byte) {
      case 0x07:
        break;  // the bell: no speaker here
      case 0x08:
        if (column > 0) --column;
        break;
      case 0x0A:
        NewLine(row);
        break;
      case 0x0D:
        column = 0;
        break;
      default: {
        // WriteCharacter draws at the stored cursor and does not advance it, so the position goes
        // out before each character.
        vga_.SetCursorPosition(0, column, row);
        vga_.WriteCharacter(0, byte, attribute, 1);
        if (++column >= kWindowColumns) {
          column = 0;
          NewLine(row);
        }
      }
    }
  }
  // Control characters and the last advance have changed only the locals.
  vga_.SetCursorPosition(0, column, row);
}

void TextWriter::ClearWindow() {
  // Zero lines makes ScrollUp blank the whole range instead of moving rows.
  vga_.ScrollUp(0, attribute, 0, 0, kWindowRows - 1, kWindowColumns - 1);
  vga_.SetCursorPosition(0, 0, 0);
}

void TextWriter::MoveCursor(int column, int row) {
  if (column < 1 || column > kWindowColumns || row < 1 || row > kWindowRows) return;
  vga_.SetCursorPosition(0, column - 1, row - 1);
}

}  // namespace pc
