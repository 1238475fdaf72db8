// Where the text screen goes in terminals of every size: rows shown, the first of them as the
// cursor moves, and the hint of the size needed.

#include "hosts/terminal/terminal_layout.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

// When the screen does not fit, one line goes to the hint, so 24 lines show 23 rows. The first row
// then moves as little as it can to keep the cursor and the row below it in view. With the cursor
// on row 22, row 23 must show, so the first row becomes 23 - 22 = 1. On the last row, 24, there is
// none below, and the result is 24 - 22 = 2.
TEST(LayOutScreen, TerminalsOfEverySize) {
  struct Row {
    const char* name;
    // The first two are the terminal's size, the third the rows of the text screen. Rows count
    // from 0, so 24 is the last of 25. previous_first is the first row of the layout before, which
    // makes the result depend on where the view already was.
    int columns, lines, screen_rows, cursor_row, previous_first;
    // In order: first row shown, number of rows, columns, and the hint, which is empty when the
    // whole screen fits.
    TerminalLayout expected;
  };
  // The hint names the terminal's full 24 lines, not the 23 left for the screen. It is 41
  // characters long; at 30 columns the shorter wording of 18 replaces it, and at 10 that one is
  // cut.
  const std::string hint_24 = "terminal is 80x24; the screen needs 80x25";
  const std::string hint_24_of_50 = "terminal is 80x24; the screen needs 80x50";
  const Row rows[] = {
      {"a terminal the screen's size", 80, 25, 25, 24, 0, {0, 25, 80, ""}},
      {"a larger one", 132, 60, 25, 3, 0, {0, 25, 80, ""}},
      {"50 rows in 51 lines", 80, 51, 50, 49, 0, {0, 50, 80, ""}},
      {"a first row left from before is dropped once all fits", 80, 51, 25, 3, 7, {0, 25, 80, ""}},
      // One line short: 23 rows above the hint.
      {"the prompt on row 25 stays in view", 80, 24, 25, 24, 0, {2, 23, 80, hint_24}},
      {"a cursor near the top needs no scrolling", 80, 24, 25, 5, 0, {0, 23, 80, hint_24}},
      {"the row below the cursor still fits", 80, 24, 25, 21, 0, {0, 23, 80, hint_24}},
      {"the row below the cursor scrolls one in", 80, 24, 25, 22, 0, {1, 23, 80, hint_24}},
      {"rows stay while the cursor is in view", 80, 24, 25, 10, 2, {2, 23, 80, hint_24}},
      {"a cursor above them scrolls back by as little", 80, 24, 25, 1, 2, {1, 23, 80, hint_24}},
      {"the cursor at home", 80, 24, 25, 0, 2, {0, 23, 80, hint_24}},
      // 50 rows in 24 lines.
      {"50 rows: the cursor's row and the one below",
       80,
       24,
       50,
       30,
       0,
       {9, 23, 80, hint_24_of_50}},
      {"50 rows: the cursor on the last row", 80, 24, 50, 49, 0, {27, 23, 80, hint_24_of_50}},
      {"50 rows: a cursor past the last row counts as on it",
       80,
       24,
       50,
       70,
       0,
       {27, 23, 80, hint_24_of_50}},
      {"50 rows: an old first row past the end is pulled back",
       80,
       24,
       50,
       40,
       45,
       {27, 23, 80, hint_24_of_50}},
      // Narrow terminals.
      {"60 columns show the left part",
       60,
       30,
       25,
       3,
       0,
       {0, 25, 60, "terminal is 60x30; the screen needs 80x25"}},
      {"too narrow for the whole hint", 30, 10, 25, 0, 0, {0, 9, 30, "screen needs 80x25"}},
      {"too narrow even for the short one", 10, 10, 25, 0, 0, {0, 9, 10, "screen nee"}},
      // Terminals with room for the hint alone, or nothing.
      {"one line", 80, 1, 25, 24, 0, {0, 0, 80, "terminal is 80x1; the screen needs 80x25"}},
      {"two lines: the cursor's row",
       80,
       2,
       25,
       24,
       0,
       {24, 1, 80, "terminal is 80x2; the screen needs 80x25"}},
      {"no size at all", 0, 0, 25, 0, 0, {0, 0, 0, ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TerminalLayout got =
        LayOutScreen(row.columns, row.lines, row.screen_rows, row.cursor_row, row.previous_first);
    EXPECT_EQ(got.first_row, row.expected.first_row);
    EXPECT_EQ(got.rows, row.expected.rows);
    EXPECT_EQ(got.columns, row.expected.columns);
    EXPECT_EQ(got.hint, row.expected.hint);
  }
}

// A display that writes line after line down a 50-row screen in a 24-line terminal: the view
// follows one row at a time, never jumping back, and always holds the cursor.
TEST(LayOutScreen, FollowsTheCursorDownAsATerminalScrolls) {
  // Carried from one step to the next, as a running host would do; passing 0 each time would not
  // test that the view stays put.
  int first = 0;
  for (int cursor = 0; cursor < 50; ++cursor) {
    const TerminalLayout layout = LayOutScreen(80, 24, 50, cursor, first);
    SCOPED_TRACE(cursor);
    EXPECT_GE(layout.first_row, first);
    // One row at most for each row the cursor moves, and by the check before it never backwards.
    EXPECT_LE(layout.first_row, first + 1);
    EXPECT_GE(cursor, layout.first_row);
    EXPECT_LT(cursor, layout.first_row + layout.rows);
    first = layout.first_row;
  }
  // The last 23 of 50 rows begin at 50 - 23 = 27. As each step moves the view by 0 or 1, exactly
  // 27 of the 50 steps scrolled it.
  EXPECT_EQ(first, 27);
}

TEST(MoveTerminalView, PansOverTheRowsThatDoNotFitThenIntoTheHistory) {
  struct Row {
    const char* name;
    // A positive rows looks back and a negative one goes forward; top_line is the line now at the
    // top, counted from the oldest one kept.
    int kept, screen_rows, shown_rows, top_line, rows;
    // First the lines looked back into the history, then the screen's first row shown. The second
    // is -1 when the terminal holds the whole screen and there is nothing to pan over.
    TerminalView expected;
  };
  const Row rows[] = {
      // A terminal that holds the screen: the history view alone, the layout its own.
      {"a page back", 117, 25, 25, 117, 24, {24, -1}},
      {"to the oldest row and no further", 117, 25, 25, 10, 1000, {117, -1}},
      {"forward to the live screen", 117, 25, 25, 100, -24, {0, -1}},
      {"no history: nowhere to go", 0, 25, 25, 0, 24, {0, -1}},
      // 25 rows in 23 lines: the live screen's own rows first.
      {"up from the prompt over the screen's rows", 0, 25, 23, 2, 22, {0, 0}},
      {"down to the screen's last rows", 0, 25, 23, 0, -22, {0, 2}},
      {"past the screen's top into the history", 117, 25, 23, 117 + 2, 22, {20, 0}},
      {"back from the history onto the screen", 117, 25, 23, 97, -22, {0, 2}},
      {"never past the bottom", 117, 25, 23, 117 + 2, -22, {0, 2}},
      // 50 rows in 29 lines.
      {"50 rows: the top half", 0, 50, 29, 21, 28, {0, 0}},
      {"50 rows: the bottom", 0, 50, 29, 0, -1000, {0, 21}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MoveTerminalView(row.kept, row.screen_rows, row.shown_rows, row.top_line, row.rows),
              row.expected);
  }
}

TEST(StatusLine, SaysWhatIsOutOfSightAndTheKeysThatShowIt) {
  struct Row {
    const char* name;
    int columns, kept, screen_rows, shown_rows, top_line;
    // True while the view follows the live screen; false in the rows where the user has looked
    // back.
    bool is_following;
    std::string expected;
  };
  const Row rows[] = {
      {"all in view", 80, 0, 25, 25, 0, true, ""},
      {"rows above the live screen", 80, 117, 25, 25, 117, true,
       "117 rows above; Shift/Ctrl+PgUp looks back"},
      {"one row above", 80, 1, 25, 25, 1, true, "1 row above; Shift/Ctrl+PgUp looks back"},
      {"too narrow for the screen: the size it needs", 20, 117, 25, 25, 117, true, "needs 80x25"},
      {"looking back", 80, 117, 25, 25, 0, false,
       "looking back, rows 1-25 of 142; Shift/Ctrl+End: live"},
      {"a terminal one line short", 80, 0, 25, 23, 2, true,
       "rows 3-25 of 25; the screen needs 80x25; Shift/Ctrl+PgUp/PgDn scroll"},
      {"a short terminal over a history", 80, 117, 25, 23, 0, false,
       "rows 1-23 of 142; the screen needs 80x25; Shift/Ctrl+PgUp/PgDn scroll"},
      {"50 rows in 29 lines", 80, 0, 50, 29, 21, true,
       "rows 22-50 of 50; the screen needs 80x50; Shift/Ctrl+PgUp/PgDn scroll"},
      {"a narrow one gets the part that matters", 40, 0, 25, 23, 0, true,
       "rows 1-23 of 25; the screen needs 80x25"},
      {"narrower still", 30, 0, 25, 23, 0, true, "rows 1-23 of 25; needs 80x25"},
      {"and then the size alone, cut", 8, 0, 25, 9, 0, true, "needs 80"},
      {"no columns", 0, 117, 25, 25, 117, true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Worked out from the row, so the table cannot contradict itself. Either dimension is enough:
    // the 20-column row shows all 25 rows and is still too small.
    const bool is_too_small = row.columns < 80 || row.shown_rows < row.screen_rows;
    // The last argument is the text put before "+PgUp" and the other key names, so the expected
    // strings hold it word for word.
    EXPECT_EQ(StatusLine(row.columns, is_too_small, row.kept, row.screen_rows, row.shown_rows,
                         row.top_line, row.is_following, "Shift/Ctrl"),
              row.expected);
  }
}

}  // namespace
}  // namespace pc
