#pragma once
// Where the text screen goes in a terminal that may be smaller than it.
//
// The screen is drawn from the terminal's top-left corner; a larger terminal leaves the rest
// blank. A terminal too small for it keeps its last line for a status line that says which rows
// are shown and the size the screen needs:
//   columns  fewer than 80 show the left part of each row;
//   lines    as many rows as fit above that line are shown, following the cursor as a terminal
//            scrolls: they stay where they are while the cursor and the row below it are in
//            view, and move as little as brings them back when it leaves (so an 80x24 terminal
//            still shows the prompt a display leaves on row 25).
// The look-back keys move a view over one long page: the rows the history kept, then the
// screen's own. In a terminal shorter than the screen they first pan over the screen's rows that
// do not fit, then go on into the history, so every row can be reached (MoveTerminalView).
// The terminal's status line says what is out of sight and which keys show it (StatusLine).

#include <string>

namespace pc {

struct TerminalLayout {
  int first_row = 0;  // the screen row (0-based) on the terminal's first line
  int rows = 0;       // screen rows shown, on terminal lines 0 to rows - 1
  int columns = 0;    // screen columns shown, from the first
  // Empty, or the size the screen needs when the terminal is too small; the host's status line
  // (StatusLine) takes the terminal's last line then.
  std::string hint;
  bool operator==(const TerminalLayout&) const = default;
};

// The layout for a terminal of `terminal_columns` x `terminal_lines` showing a screen of
// `screen_rows` rows of 80 columns, the cursor on `cursor_row` (0-based), the screen row
// `previous_first_row` on the first line until now.
TerminalLayout LayOutScreen(int terminal_columns, int terminal_lines, int screen_rows,
                            int cursor_row, int previous_first_row);

// Where the view stands: `rows_back` for the history view (history_view.h), and the screen row
// on the terminal's first line, or -1 to follow the cursor as LayOutScreen does.
struct TerminalView {
  int rows_back = 0;
  int first_row = -1;
  bool operator==(const TerminalView&) const = default;
};

// The view `rows` further back (negative: forward) from the one whose first line is `top_line`
// of the long page, which holds `kept` history rows and then `screen_rows`; `shown_rows` fit in
// the terminal. It stops at the long page's ends.
TerminalView MoveTerminalView(int kept, int screen_rows, int shown_rows, int top_line, int rows);

// The terminal's status line, at most `columns` wide: `is_too_small` whether the terminal is
// smaller than the screen (LayOutScreen's hint), `top_line` the first line of the long page
// shown, `is_following` whether the view is the live screen following the cursor, and `keys`
// the keys that look back. Empty when everything is in view.
std::string StatusLine(int columns, bool is_too_small, int kept, int screen_rows, int shown_rows,
                       int top_line, bool is_following, const std::string& keys);

}  // namespace pc
