// Whole applications typed into the real qorgen on the headless PC: the application file it
// leaves in the working directory, byte for byte, for the menu choices, the pages' fields, the
// note lines and the abbreviation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_run.h"

namespace qorgen_e2e {
namespace {

struct CategoryCase {
  const char* name;
  const char* menu;  // the keys that choose the category in the menu
  int fields;        // questions of the category page
  const char* file_name;
  std::size_t empty_size;
};

const CategoryCase kCategories[] = {
    {"Ansi", "{Enter}", 5, "qora.nsi", 467},
    {"Vga", "{Down}{Enter}", 5, "qor.vga", 463},
    {"Music", "{Down}{Down}{Enter}", 7, "qorm.usi", 498},
    {"Coding", "{Down}{Down}{Down}{Enter}", 6, "qorc.ode", 480},
};

// The lines of a file without their CR LF ends (the bytes after the last line end are kept as
// the last element).
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  lines.push_back(bytes.substr(start));
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) bytes += lines[i] + "\r\n";
  return bytes + lines.back();
}

// The empty application of a category with `answer` put behind line `line` (1-based).
std::string EmptyWith(const CategoryCase& c,
                      const std::vector<std::pair<int, std::string>>& answers) {
  std::vector<std::string> lines = Lines(Fixture(std::string("empty-") + c.file_name));
  for (const auto& [line, answer] : answers) lines.at(line - 1) += answer;
  return Joined(lines);
}

void ExpectOnlyFile(const RunResult& run, const std::string& name, const std::string& bytes) {
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  auto files = run.Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].first, name);
  EXPECT_EQ(files[0].second, bytes);
}

TEST(ApplicationRun, WorkedExampleGivesTheFileLineForLine) {
  Application app;
  app.personal = {"zap", "jo bo", "17"};
  app.notes = "hi{Enter}{Enter}";
  app.abbreviation = "zb{Enter}";
  RunResult run = RunQorgen(app.Keys());
  ExpectOnlyFile(run, "ZB-qora.nsi", Fixture("ZB-qora.nsi"));
}

// Started with --documents, as the desktop menu starts it, the file goes to the documents folder
// the session names, else home, and nothing to the directory it was started from.
TEST(ApplicationRun, DocumentsOptionPutsTheFileInTheDocumentsFolder) {
  struct Row {
    const char* what;
    const char* variable;   // XDG_DOCUMENTS_DIR, from the scratch directory ("" to leave it empty)
    const char* user_dirs;  // the text of user-dirs.dirs
    const char* folder;     // where the file is to go, from the scratch directory
  };
  const Row rows[] = {
      {"the variable", "docs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "docs"},
      {"user-dirs.dirs", "", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "home/Papers"},
      {"a folder never made: home", "gone", "", "home"},
  };
  // The worked example.
  Application app;
  app.personal = {"zap", "jo bo", "17"};
  app.notes = "hi{Enter}{Enter}";
  app.abbreviation = "zb{Enter}";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    qor_test::ScratchDirectory scratch("qorgen_documents");
    const fs::path base = scratch.path();
    for (const char* folder : {"launch", "home/Papers", "docs", "config"})
      fs::create_directories(base / folder);
    WriteFile(base / "config/user-dirs.dirs", row.user_dirs);
    RunOptions options;
    options.work = base / "launch";
    options.capture = false;
    options.args = {"--documents"};
    options.set = {"HOME=" + (base / "home").string(),
                   "XDG_CONFIG_HOME=" + (base / "config").string(),
                   "XDG_DOCUMENTS_DIR=" + (*row.variable ? (base / row.variable).string() : "")};
    const RunResult run = RunQorgen(app.Keys(), options);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(run.Files().empty());
    EXPECT_EQ(ReadFile(base / row.folder / "ZB-qora.nsi"), Fixture("ZB-qora.nsi"));
  }
}

TEST(ApplicationRun, EscEndsEveryFieldLikeEnter) {
  // The worked example with every field, note line and the abbreviation ended by Esc.
  std::string keys = "{Enter}zap{Esc}jo bo{Esc}17{Esc}";
  for (int i = 0; i < 12 + 5; ++i) keys += "{Esc}";
  keys += "hi{Esc}{Esc}zb{Esc}x";
  RunResult run = RunQorgen(keys);
  ExpectOnlyFile(run, "ZB-qora.nsi", Fixture("ZB-qora.nsi"));
}

TEST(ApplicationRun, EmptyApplicationOfEachCategory) {
  for (const CategoryCase& c : kCategories) {
    SCOPED_TRACE(c.name);
    Application app;
    app.menu = c.menu;
    app.category_fields = c.fields;
    RunResult run = RunQorgen(app.Keys());
    const std::string expected = Fixture(std::string("empty-") + c.file_name);
    EXPECT_EQ(expected.size(), c.empty_size);
    ExpectOnlyFile(run, std::string("AB-") + c.file_name, expected);
  }
}

// Every field's answer lands behind its own label: each field gets a different answer.
TEST(ApplicationRun, EachAnswerStandsBehindItsLabel) {
  for (const CategoryCase& c : kCategories) {
    SCOPED_TRACE(c.name);
    Application app;
    app.menu = c.menu;
    app.category_fields = c.fields;
    std::vector<std::pair<int, std::string>> expected;
    for (int i = 1; i <= 15; ++i) {
      app.personal.push_back("p" + std::to_string(i));
      expected.emplace_back(i, "P" + std::to_string(i));
    }
    for (int i = 1; i <= c.fields; ++i) {
      app.category.push_back("c" + std::to_string(i) + ", ok?!");
      expected.emplace_back(15 + i, "C" + std::to_string(i) + ", OK?!");
    }
    app.notes = "first note.{Enter}second - note{Enter}{Enter}";
    expected.emplace_back(25, "FIRST NOTE.");
    expected.emplace_back(26, "SECOND - NOTE");
    RunResult run = RunQorgen(app.Keys());
    ExpectOnlyFile(run, std::string("AB-") + c.file_name, EmptyWith(c, expected));
  }
}

TEST(ApplicationRun, NoteLines) {
  const CategoryCase& ansi = kCategories[0];
  const std::string a38(38, 'a');
  const std::string a36(36, 'a');
  struct Case {
    const char* name;
    std::string notes;
    std::vector<std::pair<int, std::string>> lines;
  } cases[] = {
      // 38 glyphs of A take the pen of a note line at x = 13 past the edge: the line ends by
      // itself and the next key begins the second line.
      {"full line ends by itself",
       a38 + "b{Enter}{Enter}",
       {{25, std::string(38, 'A')}, {26, "B"}}},
      // 36 A and a W leave the pen at 299 exactly: no more glyphs, but the line waits for Enter.
      {"pen at the edge waits", a36 + "wbc{Enter}{Enter}", {{25, std::string(36, 'A') + "W"}}},
      {"seven lines end the page",
       "1{Enter}2{Enter}3{Enter}4{Enter}5{Enter}6{Enter}7{Enter}",
       {{25, "1"}, {26, "2"}, {27, "3"}, {28, "4"}, {29, "5"}, {30, "6"}, {31, "7"}}},
      {"blank first line", "{Enter}", {}},
      {"erased line counts as blank", "ab{Backspace}{Backspace}{Enter}", {}},
      {"a space is not blank", " {Enter}{Enter}", {{25, " "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    app.notes = c.notes;
    RunResult run = RunQorgen(app.Keys());
    ExpectOnlyFile(run, "AB-qora.nsi", EmptyWith(ansi, c.lines));
  }
}

TEST(ApplicationRun, AbbreviationNamesTheFile) {
  struct Case {
    const char* keys;
    const char* file_name;
  } cases[] = {
      {"zb{Enter}", "ZB-qora.nsi"},
      {"ZB{Enter}", "ZB-qora.nsi"},
      {"abc{Enter}", "AB-qora.nsi"},
      {"ax{Backspace}b{Enter}", "AB-qora.nsi"},
      {"cd{Esc}", "CD-qora.nsi"},
      {"1.{Enter}", "1.-qora.nsi"},
      {"a 5{Enter}", "A -qora.nsi"},
      {"-?{Enter}", "-?-qora.nsi"},
      // A glyph that was not typed stands as X, so that the name keeps its two characters.
      {"{Enter}", "XX-qora.nsi"},
      {"q{Enter}", "QX-qora.nsi"},
      {"{Tab}:/{Enter}", "XX-qora.nsi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Application app;
    app.abbreviation = c.keys;
    RunResult run = RunQorgen(app.Keys());
    // The comments line carries its label only, whatever was typed.
    ExpectOnlyFile(run, c.file_name, Fixture("empty-qora.nsi"));
  }
}

TEST(ApplicationRun, SecondRunReplacesTheFile) {
  Application first;
  first.personal = std::vector<std::string>(15, "a much longer answer than the second run gives");
  first.notes = "a note{Enter}{Enter}";
  first.abbreviation = "zb{Enter}";
  RunResult one = RunQorgen(first.Keys());
  ASSERT_EQ(one.exit_code, 0);
  ASSERT_GT(one.Files().at(0).second.size(), Fixture("ZB-qora.nsi").size());

  Application second;
  second.personal = {"zap", "jo bo", "17"};
  second.notes = "hi{Enter}{Enter}";
  second.abbreviation = "zb{Enter}";
  RunOptions again;
  again.work = one.work;
  RunResult two = RunQorgen(second.Keys(), again);
  ExpectOnlyFile(two, "ZB-qora.nsi", Fixture("ZB-qora.nsi"));
}

// A file whose name differs only in case is the same file to DOS: it is replaced in place.
TEST(ApplicationRun, FileOfTheSameNameInOtherCaseIsReplaced) {
  RunOptions options;
  options.prepare = [](const fs::path& work) { WriteFile(work / "ab-QORA.NSI", "old contents"); };
  Application app;
  RunResult run = RunQorgen(app.Keys(), options);
  ExpectOnlyFile(run, "ab-QORA.NSI", Fixture("empty-qora.nsi"));
}

TEST(MenuRun, CursorMovesAndWraps) {
  struct Case {
    const char* keys;
    int category;  // index into kCategories, or -1 for EXIT
  } cases[] = {
      {"{Up}{Enter}", -1},
      {"{Up}{Up}{Enter}", 3},
      {"{Down}{Down}{Down}{Down}{Enter}", -1},
      {"{Down}{Down}{Down}{Down}{Down}{Enter}", 0},
      {"{Up}{Down}{Down}{Enter}", 1},
      {"HH{Enter}", 3},
      {"PP{Enter}", 2},
      {"hp{Enter}", 0},
      {"{Left}{Right}{Home}{Tab}x{Enter}", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    if (c.category < 0) {
      RunResult run = RunQorgen(c.keys);
      EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
      EXPECT_TRUE(run.Files().empty());
      continue;
    }
    const CategoryCase& category = kCategories[c.category];
    Application app;
    app.menu = c.keys;
    app.category_fields = category.fields;
    RunResult run = RunQorgen(app.Keys());
    ExpectOnlyFile(run, std::string("AB-") + category.file_name,
                   Fixture(std::string("empty-") + category.file_name));
  }
}

// Esc leaves the menu on the screen and goes straight to the text mode; Exit fades it out first.
TEST(MenuRun, EscLeavesAtOnceExitFadesOut) {
  for (const char* keys : {"{Esc}", "{Up}{Enter}"}) {
    SCOPED_TRACE(keys);
    RunResult run = RunQorgen(keys);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.Files().empty());
    std::vector<TraceLine> trace = run.Trace();
    std::size_t last_key = 0;
    std::size_t text_mode = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
      if (trace[i].event.rfind("key ", 0) == 0) last_key = i;
      if (trace[i].event == "mode 3") text_mode = i;
    }
    ASSERT_GT(text_mode, last_key);
    int dac_writes = 0;
    for (std::size_t i = last_key; i < text_mode; ++i) dac_writes += trace[i].event == "dac";
    if (std::string(keys) == "{Esc}") {
      EXPECT_EQ(dac_writes, 0);
    } else {
      EXPECT_GT(dac_writes, 0);
    }
  }
}

// The headings flash for 200 ms each: three on the personal page, one on the category page.
TEST(ApplicationRun, HeadingsFlashWithShortWaits) {
  for (const CategoryCase& c : kCategories) {
    SCOPED_TRACE(c.name);
    Application app;
    app.menu = c.menu;
    app.category_fields = c.fields;
    RunResult run = RunQorgen(app.Keys());
    int short_waits = 0;
    for (const TraceLine& t : run.Trace()) short_waits += t.event == "wait 200";
    EXPECT_EQ(short_waits, 4);
  }
}

}  // namespace
}  // namespace qorgen_e2e
