// The catalogue and the menu screen, seen at the viewer's first key read: which lines of
// CONFIG.DAT are listed and how they are drawn, the whole screen cell for cell, and a catalogue
// that cannot be opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "qorview/menu_screen.h"
#include "tests/qorview/viewer_run.h"
#include "tests/support/files.h"
#include "tests/support/headless_run.h"
#include "tests/support/run_time_error.h"

namespace qorview_test {
namespace {

struct CatalogueCase {
  const char* what;
  std::string config;
  std::vector<std::string> rows;  // rows 12 onwards as drawn, trailing blanks dropped
};

// Rows 12 to 21 of `screen`, trimmed.
std::vector<std::string> EntryRows(const TextScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 12; row <= 21; ++row) rows.push_back(screen.RowTrimmed(row));
  return rows;
}

std::vector<std::string> Padded(std::vector<std::string> rows) {
  rows.resize(10);
  return rows;
}

TEST(Catalogue, ListsEveryLineButTheLastReadWithTheTextFileRules) {
  // Entry 1 is 300 characters of a counting pattern: 255 are kept, over rows 12 to 15, and
  // entry 2, drawn after it, overwrites the start of row 13.
  std::string pattern;
  for (int i = 0; i < 300; ++i) pattern.push_back(static_cast<char>('0' + i % 10));
  std::string cut = pattern.substr(0, 255);

  const std::vector<CatalogueCase> cases = {
      {"a line end after the last entry: that entry is the line read last",
       "A.ANS one\r\nB.ANS two\r\nC.ANS three\r\n",
       {"A.ANS one", "B.ANS two"}},
      {"an empty line after the entries: all listed",
       "A.ANS one\r\nB.ANS two\r\nC.ANS three\r\n\r\n",
       {"A.ANS one", "B.ANS two", "C.ANS three"}},
      {"no line end at the end", "A.ANS one\r\nB.ANS two", {"A.ANS one"}},
      {"an empty file", "", {}},
      {"one line", "A.ANS one\r\n", {}},
      {"Ctrl-Z inside a line: that line, cut, is the last read",
       "A.ANS one\r\nB.ANS t\x1awo\r\nC.ANS three\r\n\r\n",
       {"A.ANS one"}},
      {"Ctrl-Z after a line end: the line before it is the last read",
       "A.ANS one\r\nB.ANS two\r\n\x1a"
       "C.ANS three\r\n\r\n",
       {"A.ANS one"}},
      {"a lone line feed stays in its entry and moves the cursor down",
       "AB\nCD\r\nEF\r\n\r\n",
       {"AB", "EFCD"}},
      {"a line of 300 characters keeps 255",
       pattern + "\r\nNEXT\r\n\r\n",
       {cut.substr(0, 80), "NEXT" + cut.substr(84, 76), cut.substr(160, 80), cut.substr(240)}},
  };
  for (const CatalogueCase& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerRun run;
    run.WriteFile("CONFIG.DAT", c.config);
    ASSERT_EQ(run.Run("{Esc}"), 0) << run.errors;
    ASSERT_EQ(run.snaps.size(), 1u);
    EXPECT_EQ(EntryRows(run.snaps[0]), Padded(c.rows));
  }
}

TEST(Catalogue, MenuScreenIsTheImageWithTheProgramsTextsOverIt) {
  ViewerRun run;
  run.WriteFile("CONFIG.DAT", DosLines({Entry("LOGO.ANS", "Our logo", "vantrelis"),
                                        Entry("SCENE.ANS", "Harbour at night", "morrow"), ""}));
  ASSERT_EQ(run.Run("{Esc}"), 0) << run.errors;
  ASSERT_EQ(run.snaps.size(), 1u);
  const TextScreen& shown = run.snaps[0];
  ASSERT_EQ(shown.rows(), 25);

  std::vector<std::uint8_t> expected(MenuScreen.begin(), MenuScreen.end());
  auto put = [&](int column, int row, std::string_view text, std::uint8_t attribute) {
    for (char ch : text) {
      std::size_t at = (static_cast<std::size_t>(row - 1) * 80 + column - 1) * 2;
      expected[at] = static_cast<std::uint8_t>(ch);
      expected[at + 1] = attribute;
      ++column;
    }
  };
  put(25, 24, "Off", 0x70);
  put(50, 24, "25", 0x70);
  put(1, 10, "FILENAME.EXT      Description                              Artist", 0x08);
  put(1, 11, std::string(80, '\xC4'), 0x04);
  put(1, 13, Entry("SCENE.ANS", "Harbour at night", "morrow"), 0x08);
  // The selected row: the entry, and all 80 cells in light grey.
  put(1, 12, std::string(80, ' '), 0x07);
  put(1, 12, Entry("LOGO.ANS", "Our logo", "vantrelis"), 0x07);
  // The title line: the version, a blank, then a credit of our own, all in dark grey.
  std::string title = shown.RowTrimmed(22);
  EXPECT_EQ(title.substr(0, 17), "QOR Viewer v1.0a ");
  EXPECT_GT(title.size(), 17u);
  put(1, 22, title, 0x08);

  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      std::size_t at = (static_cast<std::size_t>(row - 1) * 80 + column - 1) * 2;
      ASSERT_EQ(shown.Char(column, row), expected[at]) << "column " << column << ", row " << row;
      ASSERT_EQ(shown.Attr(column, row), expected[at + 1])
          << "column " << column << ", row " << row;
    }
  }
  // Column 28 keeps the image's blank in 0x78 behind "Off".
  EXPECT_EQ(shown.Attr(28, 24), 0x78);
}

TEST(Catalogue, ANameThatIsNoFileEndsWithError5AtOnce) {
  struct Case {
    const char* what;
    const char* keys;
    const char* name;
    bool is_pipe;  // else a directory
  };
  const Case cases[] = {
      {"CONFIG.DAT a named pipe nobody writes to", "", "CONFIG.DAT", true},
      {"CONFIG.DAT a directory", "", "CONFIG.DAT", false},
      {"an art file a named pipe", "{Enter}", "PIPE.ANS", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewerRun run;
    if (std::string_view(c.name) != "CONFIG.DAT") {
      run.WriteFile("CONFIG.DAT", DosLines({Entry(c.name, "never opens", "nobody"), ""}));
    }
    const std::filesystem::path path = run.directory() / c.name;
    if (c.is_pipe) {
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    } else {
      std::filesystem::create_directory(path);
    }
    EXPECT_EQ(run.Run(c.keys), 5);
    EXPECT_TRUE(qor_test::IsRunTimeErrorReport(run.output, 5)) << run.output;
    EXPECT_NE(run.errors.find(c.name), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.is_pipe ? "named pipe" : "directory"), std::string::npos)
        << run.errors;
  }
}

TEST(Catalogue, TheFailureLineCannotActOnTheTerminal) {
  // An entry that would retitle the terminal, in a directory whose name would too: both go into
  // the line that says what could not be opened.
  ViewerRun run;
  const std::string name = "\x1b]2;X\x07\x9B";
  const std::filesystem::path inner = run.directory() / "\x1b[2J";
  std::filesystem::create_directory(inner);
  qor_test::WriteFile(inner / "CONFIG.DAT", DosLines({Entry(name, "retitles", "nobody"), ""}));
  qor_test::HeadlessRequest request;
  request.process.program = QORVIEW_BINARY;
  request.process.directory = inner;
  request.keys = "{Enter}";
  request.keys_file = run.directory() / "keys.txt";
  const qor_test::HeadlessResult result = qor_test::RunHeadless(request);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("cannot open '\\x1B]2;X"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("/\\x1B[2J: No such file"), std::string::npos) << result.err;
  for (char c : result.err) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE((byte >= 0x20 && byte < 0x7F) || byte == '\n') << "byte " << int{byte};
  }
}

TEST(Catalogue, ACatalogueThatNeverEndsIsLeftWithCtrlBreak) {
  // One endless line of NULs: the reading never reaches a line end, and DOS's look at the
  // keyboard between the blocks it reads finds the Ctrl-Break.
  ViewerRun run;
  run.Link("CONFIG.DAT", "/dev/zero");
  EXPECT_EQ(run.Run("{CtrlBreak}"), 255);
  EXPECT_EQ(run.output, "^C\r\n");
  EXPECT_TRUE(run.snaps.empty());
}

TEST(Catalogue, EachEntryTakesItsSlotFromTheHeapAndOneThatDoesNotFitIsError203) {
  // A slot holds a string of up to 255 characters and its length: 256 bytes. The line read last
  // takes a slot too.
  struct Case {
    const char* heap;  // QOR_HEAP, or "" for the default 400,000 bytes
    int lines;
    int exit_code;
  };
  const Case cases[] = {
      {"2560", 10, 0},
      {"2560", 11, 203},
      {"", 1562, 0},
      {"", 1563, 203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("QOR_HEAP=") + c.heap + ", " + std::to_string(c.lines) + " lines");
    ViewerRun run;
    std::vector<std::string> lines;
    for (int i = 1; i <= c.lines; ++i) lines.push_back("ART" + std::to_string(i) + ".ANS");
    run.WriteFile("CONFIG.DAT", DosLines(lines));
    if (*c.heap != '\0') run.environment.push_back(std::string("QOR_HEAP=") + c.heap);
    ASSERT_EQ(run.Run("{Esc}"), c.exit_code) << run.errors;
    if (c.exit_code == 0) {
      ASSERT_EQ(run.snaps.size(), 1u);
      EXPECT_EQ(run.snaps[0].RowTrimmed(12), "ART1.ANS");
    } else {
      EXPECT_TRUE(qor_test::IsRunTimeErrorReport(run.output, 203)) << run.output;
      EXPECT_NE(run.errors.find("QOR_HEAP"), std::string::npos) << run.errors;
      EXPECT_TRUE(run.snaps.empty());
    }
  }
}

}  // namespace
}  // namespace qorview_test
