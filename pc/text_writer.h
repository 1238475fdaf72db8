#pragma once
// Text output of the programs' run-time library: characters written straight into screen memory
// at the BIOS cursor of page 0, in the current text attribute, inside the 80x25 console window.
//
// Carriage return, line feed, backspace (not past column 1) and bell act as on a terminal; a
// character in column 80 wraps to the next row. A wrap or line feed from row 25 or below scrolls
// rows 1 to 25 up by one and leaves the cursor on row 25, the new row in the current attribute.
// So the window stays rows 1 to 25 also when the screen shows 50 rows.

#include <cstdint>
#include <string_view>

#include "pc/vga.h"

namespace pc {

class TextWriter {
 public:
  static constexpr int kWindowColumns = 80;
  static constexpr int kWindowRows = 25;

  explicit TextWriter(Vga& vga) : vga_(vga) {}

  // The attribute of written characters and of blanked rows.
  std::uint8_t attribute = 0x07;

  void Write(std::string_view text);
  // Blanks rows 1 to 25 in the current attribute; the cursor goes to (1, 1).
  void ClearWindow();
  // 1-based; a position outside the window is ignored.
  void MoveCursor(int column, int row);
  int cursor_column() const { return vga_.bios().cursor_column() + 1; }
  int cursor_row() const { return vga_.bios().cursor_row() + 1; }

 private:
  void NewLine(int& row);
  Vga& vga_;
};

}  // namespace pc
