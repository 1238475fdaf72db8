#pragma once
// Where the text screen goes in a terminal that may be smaller than it.
//
// The screen is drawn from the terminal's top-left corner; a larger terminal leaves the rest
// blank. A terminal too small for it shows a one-line hint of the size the screen needs on its
// last line ("terminal is 80x24; the screen needs 80x25", shorter where that does not fit):
//   columns  fewer than 80 show the left part of each row;
//   lines    as many rows as fit above the hint are shown, following the cursor as a terminal
//            scrolls: they stay where they are while the cursor and the row below it are in
//            view, and move as little as brings them back when it leaves (so an 80x24 terminal
//            still shows the prompt a display leaves on row 25).

#include <string>

namespace pc {

struct TerminalLayout {
  int first_row = 0;  // the screen row (0-based) on the terminal's first line
  int rows = 0;       // screen rows shown, on terminal lines 0 to rows - 1
  int columns = 0;    // screen columns shown, from the first
  std::string hint;   // empty, or the line shown on the terminal's last line
  bool operator==(const TerminalLayout&) const = default;
};

// The layout for a terminal of `terminal_columns` x `terminal_lines` showing a screen of
// `screen_rows` rows of 80 columns, the cursor on `cursor_row` (0-based), the screen row
// `previous_first_row` on the first line until now.
TerminalLayout LayOutScreen(int terminal_columns, int terminal_lines, int screen_rows,
                            int cursor_row, int previous_first_row);

}  // namespace pc
