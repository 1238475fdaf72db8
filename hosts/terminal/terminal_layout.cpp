// Where the text screen goes in the terminal (terminal_layout.h).

#include "hosts/terminal/terminal_layout.h"

#include <algorithm>
#include <vector>

#include "pc/vga.h"

namespace pc {

namespace {

// Rows kept in view below the cursor when the terminal is too short, where the screen has them.
constexpr int kRowsBelowCursor = 1;

}  // namespace

// Keeps no state of its own: the scrolling depends on the caller handing back the last first_row
// as previous_first_row, here clamped because the sizes may have changed since.
TerminalLayout LayOutScreen(int terminal_columns, int terminal_lines, int screen_rows,
                            int cursor_row, int previous_first_row) {
  TerminalLayout layout;
  // Sizes of zero or less give the empty layout, with no rows, columns or hint, so the resize and
  // clamps below get valid bounds.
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
  // The status line costs a row even when only the width is short: 80x24 shows 23 of 25 rows,
  // while 70x30 still shows all 25.
  layout.rows = std::min(screen_rows, terminal_lines - (is_too_small ? 1 : 0));
  // With every row shown, or none on a one-line terminal, there is nothing to scroll and first_row
  // stays 0.
  if (layout.rows <= 0 || layout.rows >= screen_rows) {
    layout.rows = std::max(layout.rows, 0);
    return layout;
  }

  const int last_first = screen_rows - layout.rows;
  const int cursor = std::clamp(cursor_row, 0, screen_rows - 1);
  int first = std::clamp(previous_first_row, 0, last_first);
  const int lowest_kept = std::min(cursor + kRowsBelowCursor, screen_rows - 1);
  if (cursor < first) first = cursor;
  // With 23 of 25 rows shown from row 0, a cursor on row 22 needs row 23 in view, so first becomes
  // 1.
  if (lowest_kept > first + layout.rows - 1) first = lowest_kept - layout.rows + 1;
  // The cursor's own row comes first when the terminal has room for little else.
  first = std::clamp(first, cursor - layout.rows + 1, cursor);
  layout.first_row = std::clamp(first, 0, last_first);
  return layout;
}

TerminalView MoveTerminalView(int kept, int screen_rows, int shown_rows, int top_line, int rows) {
  const bool is_short = shown_rows < screen_rows;
  const int last_top = kept + std::max(0, screen_rows - shown_rows);
  // Subtracting as long keeps a very large `rows` from overflowing where long is wider than int;
  // the clamp brings the result back into int range.
  const long target =
      std::clamp(static_cast<long>(top_line) - rows, 0L, static_cast<long>(last_top));
  const int top = static_cast<int>(target);
  // With 100 rows kept and 23 of 25 shown, top 79 gives {21, 0} and top 101 gives {0, 1}. A first
  // row of -1 is returned only when the whole screen fits.
  if (top < kept) return {kept - top, is_short ? 0 : -1};
  return {0, is_short ? top - kept : -1};
}

std::string StatusLine(int columns, bool is_too_small, int kept, int screen_rows, int shown_rows,
                       int top_line, bool is_following, const std::string& keys) {
  if (columns <= 0) return {};
  const int lines = kept + screen_rows;
  // Counts from 1 over the long page: top_line 102 with 23 rows shown, 100 kept and a 25-row
  // screen reads "rows 103-125 of 125".
  const std::string where = "rows " + std::to_string(top_line + 1) + "-" +
                            std::to_string(top_line + std::min(shown_rows, screen_rows)) + " of " +
                            std::to_string(lines);
  const std::string needed = "the screen needs 80x" + std::to_string(screen_rows);
  // Each choice longer than the one after it, the first that fits is taken.
  std::vector<std::string> choices;
  // Tested first, so a small terminal gets the size message even while looking back.
  if (is_too_small) {
    choices = {where + "; " + needed + "; " + keys + "+PgUp/PgDn scroll", where + "; " + needed,
               where + "; needs 80x" + std::to_string(screen_rows),
               "needs 80x" + std::to_string(screen_rows)};
  } else if (!is_following) {
    choices = {"looking back, " + where + "; " + keys + "+End: live", "looking back, " + where,
               where};
  } else if (kept > 0) {
    const std::string above = std::to_string(kept) + (kept == 1 ? " row" : " rows") + " above";
    choices = {above + "; " + keys + "+PgUp looks back", above};
  } else {
    return {};
  }
  for (const std::string& choice : choices) {
    if (static_cast<int>(choice.size()) <= columns) return choice;
  }
  // Even the last, shortest choice is too wide, so it is cut: 8 columns get "needs 80".
  return choices.back().substr(0, static_cast<std::size_t>(columns));
}

}  // namespace pc
