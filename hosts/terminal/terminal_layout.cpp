// Where the text screen goes in the terminal (terminal_layout.h).

#include "hosts/terminal/terminal_layout.h"

#include <algorithm>

#include "pc/vga.h"

namespace pc {

namespace {

// Rows kept in view below the cursor when the terminal is too short, where the screen has them.
constexpr int kRowsBelowCursor = 1;

}  // namespace

TerminalLayout LayOutScreen(int terminal_columns, int terminal_lines, int screen_rows,
                            int cursor_row, int previous_first_row) {
  TerminalLayout layout;
  if (terminal_columns <= 0 || terminal_lines <= 0 || screen_rows <= 0) return layout;
  const bool is_too_small = terminal_columns < Vga::kTextColumns || terminal_lines < screen_rows;
  if (is_too_small) {
    const std::string needed =
        std::to_string(Vga::kTextColumns) + "x" + std::to_string(screen_rows);
    layout.hint = "terminal is " + std::to_string(terminal_columns) + "x" +
                  std::to_string(terminal_lines) + "; the screen needs " + needed;
    // A narrow terminal gets the part that matters.
    if (static_cast<int>(layout.hint.size()) > terminal_columns)
      layout.hint = "screen needs " + needed;
    if (static_cast<int>(layout.hint.size()) > terminal_columns)
      layout.hint.resize(terminal_columns);
  }
  layout.columns = std::min(terminal_columns, Vga::kTextColumns);
  layout.rows = std::min(screen_rows, terminal_lines - (is_too_small ? 1 : 0));
  if (layout.rows <= 0 || layout.rows >= screen_rows) {
    layout.rows = std::max(layout.rows, 0);
    return layout;
  }

  const int last_first = screen_rows - layout.rows;
  const int cursor = std::clamp(cursor_row, 0, screen_rows - 1);
  int first = std::clamp(previous_first_row, 0, last_first);
  const int lowest_kept = std::min(cursor + kRowsBelowCursor, screen_rows - 1);
  if (cursor < first) first = cursor;
  if (lowest_kept > first + layout.rows - 1) first = lowest_kept - layout.rows + 1;
  // The cursor's own row comes first when the terminal has room for little else.
  first = std::clamp(first, cursor - layout.rows + 1, cursor);
  layout.first_row = std::clamp(first, 0, last_first);
  return layout;
}

}  // namespace pc
