// One display of an art file, seen at the prompt's key read and after it: 25 and 50 rows with the
// prompt where each puts it, the attribute the screen is cleared in, the menu restored cell for
// cell, the Ctrl-Z end of the bytes sent and the delay's waits, a file that is missing, Ctrl-C in
// a file without end, and the version and credit lines at exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/qorview/viewer_run.h"
#include "tests/support/run_time_error.h"

namespace qorview_test {
namespace {

const std::string kPrompt = "[\xFE]Press Any Key to Continue[\xFE]";

void OneEntry(ViewerRun& run, std::string_view name, std::string_view art) {
  run.WriteFile("CONFIG.DAT", DosLines({Entry(name, "the piece", "someone"), ""}));
  run.WriteFile(name, art);
}

TEST(Display, In25RowsThePromptFillsRow25InDarkGrey) {
  ViewerRun run;
  // The catalogue names the file in capitals; DOS finds it whatever its case.
  run.WriteFile("CONFIG.DAT", DosLines({Entry("HELLO.ANS", "greeting", "someone"), ""}));
  run.WriteFile("hello.ans", "Hello\r\n\x1b[1;31mRed\x1b[0m\r\n\x1b[25;1HX");
  ASSERT_EQ(run.Run("{Enter} {Esc}"), 0) << run.errors;
  ASSERT_EQ(run.snaps.size(), 3u);
  const TextScreen& shown = run.snaps[1];
  ASSERT_EQ(shown.rows(), 25);
  EXPECT_EQ(shown.RowTrimmed(1), "Hello");
  EXPECT_EQ(shown.RowTrimmed(2), "Red");
  EXPECT_EQ(shown.Attr(1, 2), 0x0C);
  EXPECT_EQ(shown.Char(1, 25), 'X');
  EXPECT_EQ(shown.Text(25, 25, 31), kPrompt);
  EXPECT_EQ(shown.Text(56, 25, 25), std::string(25, ' '));
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(shown.Attr(column, 25), 0x08) << column;
}

TEST(Display, StartsOnAScreenClearedInTheAttributeTheColourCallsLeft) {
  struct Case {
    const char* keys;
    std::size_t prompt_snap;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {"{Enter} {Esc}", 1, 0x04},          // the separator's red, last set by the menu screen
      {"d{Enter} {Esc}", 2, 0x00},         // the Delay field's black, background back to 0
      {"m{Enter} {Esc}", 2, 0x00},         // likewise the lines field, in 50 rows
      {"{Enter} {Enter} {Esc}", 3, 0x07},  // after a display: the attribute at start-up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ViewerRun run;
    OneEntry(run, "A.ANS", "A");
    ASSERT_EQ(run.Run(c.keys), 0) << run.errors;
    ASSERT_GT(run.snaps.size(), c.prompt_snap);
    const TextScreen& shown = run.snaps[c.prompt_snap];
    EXPECT_EQ(shown.Char(1, 1), 'A');
    EXPECT_EQ(shown.Attr(70, 10), c.attribute);
    EXPECT_EQ(shown.Attr(70, 24), c.attribute);
  }
}

TEST(Display, In50RowsThePromptFollowsTheCursor) {
  std::string thirty_lines;
  for (int n = 1; n <= 30; ++n) thirty_lines += "line " + std::to_string(n) + "\r\n";
  ViewerRun run;
  OneEntry(run, "TALL.ANS", thirty_lines + "end");
  ASSERT_EQ(run.Run("m{Enter} {Esc}"), 0) << run.errors;
  ASSERT_EQ(run.snaps.size(), 4u);
  const TextScreen& shown = run.snaps[2];
  ASSERT_EQ(shown.rows(), 50);
  EXPECT_EQ(shown.RowTrimmed(30), "line 30");
  EXPECT_EQ(shown.Row(31), "end" + std::string(24, ' ') + kPrompt + std::string(80 - 58, ' '));
  for (int column = 4; column <= 58; ++column) ASSERT_EQ(shown.Attr(column, 31), 0x08) << column;
  EXPECT_EQ(shown.Attr(70, 25), 0x00);  // row 25 is left as the display cleared it
  EXPECT_EQ(run.snaps[3].rows(), 25);
}

TEST(Display, In50RowsAPromptThatWrapsBelowRow25ScrollsTheWindow) {
  // The output ends on row 40 at column 50: the prompt's first 31 cells fill that row, the wrap
  // scrolls rows 1 to 25 up and the rest goes on row 25.
  ViewerRun run;
  OneEntry(run, "LOW.ANS", "TOP\r\nSECOND\x1b[25;1HBOTTOM\x1b[45;1HBELOW\x1b[40;50H");
  ASSERT_EQ(run.Run("m{Enter} {Esc}"), 0) << run.errors;
  ASSERT_EQ(run.snaps.size(), 4u);
  const TextScreen& shown = run.snaps[2];
  ASSERT_EQ(shown.rows(), 50);
  EXPECT_EQ(shown.Text(50, 40, 31), std::string(24, ' ') + kPrompt.substr(0, 7));
  EXPECT_EQ(shown.RowTrimmed(1), "SECOND");
  EXPECT_EQ(shown.RowTrimmed(24), "BOTTOM");
  EXPECT_EQ(shown.RowTrimmed(25), kPrompt.substr(7));
  EXPECT_EQ(shown.Attr(60, 25), 0x08);  // the new row in the prompt's colour
  EXPECT_EQ(shown.RowTrimmed(45), "BELOW");
}

TEST(Display, TheMenuComesBackCellForCellAfterDisplaysInBothSizes) {
  ViewerRun run;
  run.WriteFile("CONFIG.DAT",
                DosLines({Entry("A.ANS", "first", "x"), Entry("B.ANS", "second", "y"), ""}));
  std::string art = "\x1b[2J\x1b[44;33m";
  for (int n = 0; n < 60; ++n) art += "colour and lines that scroll " + std::to_string(n) + "\r\n";
  run.WriteFile("B.ANS", art + "\x1b[0m");
  ASSERT_EQ(run.Run("{Down}{Enter} m{Enter} {Esc}"), 0) << run.errors;
  ASSERT_EQ(run.snaps.size(), 8u);
  EXPECT_EQ(run.snaps[3].rows(), 25);
  EXPECT_EQ(run.snaps[6].rows(), 50);
  EXPECT_EQ(run.snaps[4], run.snaps[2]);  // screen and DAC after the 25-row display
  EXPECT_EQ(run.snaps[7], run.snaps[5]);  // and after the 50-row one
  EXPECT_EQ(run.snaps[7].Text(50, 24, 2), "50");
}

TEST(Display, BytesGoOutUpToTheEndOrACtrlZWithOneWaitEachWhenTheDelayIsOn) {
  struct Case {
    std::string art;
    std::vector<std::string> rows;  // rows 1 and 2 at the prompt
    std::size_t bytes_sent;
  };
  const std::vector<Case> cases = {
      {"AB\x1a"
       "CD",
       {"AB", ""},
       2},
      {"", {"\x1a", ""}, 1},  // an empty file still sends one byte: 26, drawn as its glyph
      {"\x1a"
       "XYZ",
       {"\x1a", ""},
       1},
      {"ABC", {"ABC", ""}, 3},
      {"A\r\nB", {"A", "B"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.art));
    ViewerRun run;
    OneEntry(run, "Z.ANS", c.art);
    ASSERT_EQ(run.Run("d{Enter} {Esc}"), 0) << run.errors;
    ASSERT_EQ(run.snaps.size(), 4u);
    EXPECT_EQ(run.snaps[2].RowTrimmed(1), c.rows[0]);
    EXPECT_EQ(run.snaps[2].RowTrimmed(2), c.rows[1]);
    EXPECT_EQ(run.Events("wait"), std::vector<std::string>(c.bytes_sent, "wait 1"));
  }
}

// The virtual time, in ms, of the first trace line at or after `from` whose event starts with
// `event`; sets `index` to that line.
double TimeOf(const ViewerRun& run, std::string_view event, std::size_t& index) {
  const std::vector<qor_test::TraceLine> trace = run.capture.Trace();
  for (; index < trace.size(); ++index) {
    if (trace[index].event.starts_with(event)) return trace[index].ms;
  }
  ADD_FAILURE() << "no " << event << " in the trace";
  return 0;
}

TEST(Display, WithTheDelayOnAFileOfNBytesTakesNMilliseconds) {
  std::string art;
  while (art.size() < 2000) art += "\x1b[1;3" + std::to_string(art.size() % 8) + "mdelay ";
  art.resize(2000);
  for (bool delay : {true, false}) {
    SCOPED_TRACE(delay ? "delay on" : "delay off");
    ViewerRun run;
    OneEntry(run, "SLOW.ANS", art);
    ASSERT_EQ(run.Run(delay ? "d{Enter} {Esc}" : "{Enter} {Esc}"), 0) << run.errors;
    std::size_t at = 0;
    double enter = TimeOf(run, "key 13", at);
    double prompt = TimeOf(run, "snap", at);
    if (delay) {
      EXPECT_EQ(run.Events("wait").size(), 2000u);
      EXPECT_GE(prompt - enter, 2000.0);
      EXPECT_LE(prompt - enter, 2000.0 * 1.05 + 50);
    } else {
      EXPECT_TRUE(run.Events("wait").empty());
      EXPECT_LT(prompt - enter, 50.0);
    }
  }
}

TEST(Display, AMissingFileEndsWithRunTimeError2AndNoMenu) {
  for (const char* keys : {"{Enter}", "m{Enter}"}) {
    SCOPED_TRACE(keys);
    ViewerRun run;
    run.WriteFile("CONFIG.DAT", DosLines({Entry("GONE.ANS", "not on the disk", "nobody"), ""}));
    const bool fifty = keys[0] == 'm';
    EXPECT_EQ(run.Run(keys), 2);
    EXPECT_TRUE(qor_test::IsRunTimeErrorReport(run.output, 2)) << run.output;
    EXPECT_NE(run.errors.find("GONE.ANS"), std::string::npos) << run.errors;
    EXPECT_EQ(run.snaps.size(), fifty ? 2u : 1u);  // no key read after the failure
    const TextScreen& last = run.final_screen;
    EXPECT_EQ(last.rows(), fifty ? 50 : 25);
    EXPECT_EQ(last.RowTrimmed(1) + "\r\n", run.output);
    for (int row = 2; row <= last.rows(); ++row)
      ASSERT_EQ(last.RowTrimmed(row), "") << "row " << row;
  }
}

TEST(Display, CtrlCEndsAFileWithoutEndAtOnce) {
  for (const char* keys : {"{Enter}{CtrlBreak}", "d{Enter}{CtrlBreak}"}) {
    SCOPED_TRACE(keys);
    ViewerRun run;
    run.WriteFile("CONFIG.DAT", DosLines({Entry("ZERO.ANS", "never ends", "the kernel"), ""}));
    run.Link("ZERO.ANS", "/dev/zero");
    EXPECT_EQ(run.Run(keys), 255);
    EXPECT_EQ(run.output, "^C\r\n");
    EXPECT_EQ(run.errors, "");
    const std::vector<std::string> events = run.capture.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "exit 255");
  }
}

TEST(Display, EscLeavesWithTheVersionAndCreditLines) {
  ViewerRun run;
  OneEntry(run, "A.ANS", "A");
  ASSERT_EQ(run.Run("{Enter} {Esc}"), 0) << run.errors;
  const TextScreen& last = run.final_screen;
  ASSERT_EQ(last.rows(), 25);
  EXPECT_EQ(last.RowTrimmed(1), "QOR View v1.0a");
  EXPECT_GT(last.RowTrimmed(2).size(), 10u);  // the credit line
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(last.RowTrimmed(row), "") << "row " << row;
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(last.Attr(column, 1), 0x07);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.Events("exit"), std::vector<std::string>{"exit 0"});
}

}  // namespace
}  // namespace qorview_test
