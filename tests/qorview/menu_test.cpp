// The menu loop seen at each key read: the highlight bar's moves and limits, the Delay and lines
// fields, a catalogue longer than the ten rows, and an empty catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qorview/viewer_run.h"

namespace qorview_test {
namespace {

// The rows among 12 to 21 whose 80 cells are all light grey: where the bar is.
std::vector<int> BarRows(const TextScreen& screen) {
  std::vector<int> rows;
  for (int row = 12; row <= 21; ++row) {
    bool bar = true;
    for (int column = 1; column <= 80; ++column) bar = bar && screen.Attr(column, row) == 0x07;
    if (bar) rows.push_back(row);
  }
  return rows;
}

std::string ThreeEntries() {
  return DosLines({Entry("A.ANS", "first", "x"), Entry("B.ANS", "second", "y"),
                   Entry("C.ANS", "third", "z"), ""});
}

TEST(Menu, DownAndUpMoveTheBarWithinTheEntries) {
  ViewerRun run;
  run.WriteFile("CONFIG.DAT", ThreeEntries());
  // Every arrow is read as two codes, so the screen before arrow k is snapshot 2k - 1.
  ASSERT_EQ(run.Run("{Down}{Down}{Down}{Up}{Up}{Up}{Esc}"), 0) << run.errors;
  ASSERT_EQ(run.snaps.size(), 13u);
  const int expected_bar[] = {12, 13, 14, 14, 13, 12, 12};  // before each key; Esc last
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE("before key " + std::to_string(k + 1));
    EXPECT_EQ(BarRows(run.snaps[2 * k]), std::vector<int>{expected_bar[k]});
  }
  // A row the bar has left is dark grey in all 80 cells; the entries keep their characters.
  const TextScreen& back_home = run.snaps[12];
  for (int row = 13; row <= 14; ++row) {
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(back_home.Attr(column, row), 0x08);
  }
  EXPECT_EQ(back_home.RowTrimmed(13), Entry("B.ANS", "second", "y"));
  EXPECT_EQ(back_home.RowTrimmed(12), Entry("A.ANS", "first", "x"));
}

TEST(Menu, DAndMSwitchTheFieldsInEitherCase) {
  ViewerRun run;
  run.WriteFile("CONFIG.DAT", ThreeEntries());
  ASSERT_EQ(run.Run("dmDMx{Esc}"), 0) << run.errors;
  ASSERT_EQ(run.snaps.size(), 6u);
  struct Fields {
    const char* delay;
    const char* lines;
  };
  const Fields expected[] = {{"Off", "25"}, {"On ", "25"}, {"On ", "50"},
                             {"Off", "50"}, {"Off", "25"}, {"Off", "25"}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("snapshot " + std::to_string(i + 1));
    const TextScreen& s = run.snaps[i];
    EXPECT_EQ(s.Text(25, 24, 3), expected[i].delay);
    EXPECT_EQ(s.Text(50, 24, 2), expected[i].lines);
    for (int column : {25, 26, 27, 50, 51}) EXPECT_EQ(s.Attr(column, 24), 0x70) << column;
    EXPECT_EQ(s.Char(28, 24), ' ');
    EXPECT_EQ(s.Attr(28, 24), 0x78);
    EXPECT_EQ(BarRows(s), std::vector<int>{12});
  }
}

// Entry n of a long catalogue: its name, and past column 80 a tail that must never show.
std::string LongEntry(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "E%02d.ANS", n);
  std::string entry = Entry(name, "entry " + std::to_string(n), "artist");
  entry.resize(80, '.');
  return entry + "TAIL" + std::to_string(n);
}

TEST(Menu, ALongCatalogueScrollsByOneAtTheEdgesOfTheTenRows) {
  ViewerRun run;
  std::vector<std::string> lines;
  for (int n = 1; n <= 15; ++n) lines.push_back(LongEntry(n));
  lines.push_back("");
  run.WriteFile("CONFIG.DAT", DosLines(lines));
  run.WriteFile("E13.ANS", "thirteen");
  // 16 Downs (the last two past the end), 14 Ups back to the first entry, then Down 12 times
  // and Enter on entry 13.
  std::string keys;
  for (int i = 0; i < 16; ++i) keys += "{Down}";
  for (int i = 0; i < 16; ++i) keys += "{Up}";
  for (int i = 0; i < 12; ++i) keys += "{Down}";
  keys += "{Enter} {Esc}";
  ASSERT_EQ(run.Run(keys), 0) << run.errors;
  ASSERT_EQ(run.snaps.size(), 2u * 44 + 3);

  const TextScreen& first = run.snaps[0];
  // Before arrow k (from 0): the first entry shown and the selected entry.
  auto check = [&](int k, int first_entry, int selected) {
    SCOPED_TRACE("before arrow " + std::to_string(k + 1));
    const TextScreen& s = run.snaps[2 * k];
    for (int i = 0; i < 10; ++i) {
      ASSERT_EQ(s.Row(12 + i), LongEntry(first_entry + i).substr(0, 80)) << "row " << 12 + i;
    }
    EXPECT_EQ(BarRows(s), std::vector<int>{selected - first_entry + 12});
    // Nothing over the separator, the title line or the legend.
    for (int row : {9, 10, 11, 22, 23, 24, 25}) {
      EXPECT_EQ(s.Row(row), first.Row(row)) << "row " << row;
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(s.Attr(column, row), first.Attr(column, row)) << column << "," << row;
      }
    }
  };
  check(0, 1, 1);
  check(9, 1, 10);       // the bar on row 21
  check(10, 2, 11);      // one further: the list moves up by one
  check(14, 6, 15);      // the last entry on row 21
  check(16, 6, 15);      // Down past the end changes nothing
  check(16 + 9, 6, 6);   // the bar back on row 12
  check(16 + 10, 5, 5);  // one further: the list moves down by one
  check(16 + 14, 1, 1);
  check(32, 1, 1);  // Up on the first entry changes nothing
  check(32 + 11, 3, 12);
  // Enter opens the entry under the bar: entry 13.
  EXPECT_EQ(run.snaps[2 * 44 + 1].RowTrimmed(1), "thirteen");
  EXPECT_EQ(run.snaps[2 * 44 + 2], run.snaps[2 * 44]);
}

TEST(Menu, AnEmptyCatalogueShowsNoEntryAndEnterDoesNothing) {
  ViewerRun run;
  run.WriteFile("CONFIG.DAT", "only the last line\r\n");
  ASSERT_EQ(run.Run("{Enter}dm{Esc}"), 0) << run.errors;
  ASSERT_EQ(run.snaps.size(), 4u);
  EXPECT_TRUE(BarRows(run.snaps[0]).empty());
  for (int row = 12; row <= 21; ++row) EXPECT_EQ(run.snaps[0].RowTrimmed(row), "");
  EXPECT_EQ(run.snaps[1], run.snaps[0]);  // Enter: no display
  EXPECT_EQ(run.snaps[2].Text(25, 24, 3), "On ");
  EXPECT_EQ(run.snaps[3].Text(50, 24, 2), "50");
  // The only mode set is the one of the farewell.
  EXPECT_EQ(run.Events("mode"), std::vector<std::string>{"mode 3"});
  EXPECT_EQ(run.final_screen.RowTrimmed(1), "QOR View v1.0a");
}

}  // namespace
}  // namespace qorview_test
