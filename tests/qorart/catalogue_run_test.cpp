// The real qorart over a scratch directory, then the real viewer started there: what it lists
// and opens, what qorart left out and said, an existing catalogue, SAUCE records printed, and
// command lines that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/qorart/qorart_run.h"
#include "tests/qorart/sauce_fixture.h"
#include "tests/qorview/viewer_run.h"

namespace qorart_test {
namespace {

using qorview_test::ViewerRun;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A directory of art as a user might have it: a SAUCE record, none, line ends from Linux, a
// long name, a name with a blank, a folder.
void FillArtDirectory(ViewerRun& run) {
  SauceFields sky;
  sky.title = "Harbour at dusk";
  sky.author = "oxbrine";
  run.WriteFile("SKY.ANS", WithSauce("\x1b[1;33mSKY\r\n", sky));
  run.WriteFile("plain.ans", "\x1b[32mplain\r\n");
  run.WriteFile("STAIRS.ASC", "one\ntwo\nthree\n");
  run.WriteFile("A_VERY_LONG_NAME.ANS", "long\r\n");
  run.WriteFile("A B.ANS", "blank\r\n");
  // A name that would retitle the user's terminal if a message showed it as it is.
  run.WriteFile("T\x1b]2;X\x07.ANS", "title\r\n");
  std::filesystem::create_directory(run.directory() / "PACK");
}

TEST(CatalogueRun, TheViewerListsAndOpensEveryFileLongNamesUnderTheirAliases) {
  ViewerRun run;
  FillArtDirectory(run);
  QorartResult made = RunQorart(run.directory(), {"catalogue"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  EXPECT_TRUE(Contains(made.out, "6 entries (3 under the 8.3 aliases")) << made.out;
  for (const char* said :
       {"left out 'PACK': a directory", "warning: 'STAIRS.ASC': 3 lines end with a bare LF"})
    EXPECT_TRUE(Contains(made.err, said)) << said << "\n" << made.err;
  // The folder is all that is left out.
  EXPECT_EQ(made.err.find("left out"), made.err.rfind("left out")) << made.err;
  EXPECT_FALSE(Contains(made.err, "\x1b")) << "a raw escape reached the terminal";

  // Each entry opened in turn: a name the viewer could not open would end it with error 2.
  std::string keys = "{Enter} ";
  for (int i = 1; i < 6; ++i) keys += "{Down}{Enter} ";
  ASSERT_EQ(run.Run(keys + "{Esc}"), 0) << run.output << run.errors;
  const qorview_test::TextScreen& menu = run.snaps.at(0);
  EXPECT_EQ(menu.RowTrimmed(12), "AB~1.ANS          A B.ANS");
  EXPECT_EQ(menu.RowTrimmed(13), "A_VERY~1.ANS      A_VERY_LONG_NAME.ANS");
  EXPECT_EQ(menu.RowTrimmed(14), "plain.ans         plain.ans");
  EXPECT_EQ(menu.RowTrimmed(15), qorview_test::Entry("SKY.ANS", "Harbour at dusk", "oxbrine"));
  EXPECT_EQ(menu.RowTrimmed(16), "STAIRS.ASC        STAIRS.ASC");
  // The control bytes of a name never reach the screen as controls.
  EXPECT_EQ(menu.RowTrimmed(17), "T__2_X~1.ANS      T?]2;X?.ANS");
  for (int row = 18; row <= 21; ++row) EXPECT_EQ(menu.RowTrimmed(row), "") << "row " << row;
  // The displays at their prompts (a Down is two key reads, so every fourth screen): each
  // file's own lines.
  EXPECT_EQ(run.snaps.at(1).RowTrimmed(1), "blank");
  EXPECT_EQ(run.snaps.at(5).RowTrimmed(1), "long");
  EXPECT_EQ(run.snaps.at(9).RowTrimmed(1), "plain");
  EXPECT_EQ(run.snaps.at(13).RowTrimmed(1), "SKY");
  EXPECT_EQ(run.snaps.at(17).RowTrimmed(3), "      three");  // the staircase, as DOS drew it
  EXPECT_EQ(run.snaps.at(21).RowTrimmed(1), "title");
}

TEST(CatalogueRun, AnExistingCatalogueIsReplacedOnlyWhenForced) {
  ViewerRun run;
  run.WriteFile("ONE.ANS", "1\r\n");
  run.WriteFile("config.dat", "HAND.ANS          written by hand\r\n\r\n");
  const std::filesystem::path existing = run.directory() / "config.dat";

  QorartResult refused = RunQorart(run.directory(), {"catalogue", "."});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(Contains(refused.err, "config.dat' exists; --force replaces it")) << refused.err;
  EXPECT_EQ(qor_test::ReadFile(existing), "HAND.ANS          written by hand\r\n\r\n");

  // Forced, from elsewhere: the catalogue DOS reads is the one replaced, under its own name.
  QorartResult forced =
      RunQorart(std::filesystem::temp_directory_path(), {"catalogue", "--force", run.directory()});
  EXPECT_EQ(forced.exit_code, 0) << forced.err;
  EXPECT_EQ(qor_test::ReadFile(existing), "ONE.ANS           ONE.ANS\r\n\r\n");
  EXPECT_FALSE(std::filesystem::exists(run.directory() / "CONFIG.DAT") &&
               !std::filesystem::equivalent(run.directory() / "CONFIG.DAT", existing));
  // No temporary file is left behind.
  int names = 0;
  for (const auto& e : std::filesystem::directory_iterator(run.directory())) {
    (void)e;
    ++names;
  }
  EXPECT_EQ(names, 2);
}

TEST(CatalogueRun, InfoPrintsTheRecordOrSaysThereIsNone) {
  ViewerRun run;
  SauceFields f = HarbourRecord();
  f.file_size = 13;
  f.comments = {"drawn for the \xFE kit"};
  run.WriteFile("SKY.ANS", WithSauce("\x1b[1;33mSKY\r\n", f));
  run.WriteFile("PLAIN.ANS", "plain\r\n");

  QorartResult r = RunQorart(run.directory(), {"info", "SKY.ANS", "MISSING.ANS", "PLAIN.ANS"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "SKY.ANS\n"
            "  title:    Harbour at dusk\n"
            "  author:   oxbrine\n"
            "  group:    QOR\n"
            "  date:     1996-12-24\n"
            "  size:     13 bytes\n"
            "  type:     Character/ANSi, 80 columns, 142 lines\n"
            "  font:     IBM VGA\n"
            "  flags:    ice colours\n"
            "  comments: 1\n"
            "    drawn for the \u25A0 kit\n"
            "PLAIN.ANS: no SAUCE record\n");
  EXPECT_TRUE(Contains(r.err, "cannot read 'MISSING.ANS': No such file or directory")) << r.err;
}

TEST(CatalogueRun, CommandLinesThatCannotBeUsed) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string said;  // on standard output for 0, standard error otherwise
  };
  const std::vector<Case> cases = {
      {{"--help"}, 0, "usage: qorart catalogue [--force] [--] [DIR]"},
      {{"--version"}, 0, "qorart 1.0\n"},
      {{}, 2, "qorart: a command is needed"},
      {{"paint"}, 2, "qorart: unknown command 'paint'"},
      {{"catalogue", "--all"}, 2, "catalogue: unknown option '--all'"},
      {{"catalogue", "a", "b"}, 2, "catalogue: one directory at a time"},
      {{"catalogue", "/nonexistent/art"}, 1, "cannot list '/nonexistent/art'"},
      {{"info"}, 2, "info: name at least one file"},
      {{"info", "--verbose"}, 2, "info: unknown option '--verbose'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    QorartResult r = RunQorart(std::filesystem::temp_directory_path(), c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_TRUE(Contains(c.exit_code == 0 ? r.out : r.err, c.said)) << r.out << r.err;
    if (c.exit_code == 2) {
      EXPECT_TRUE(Contains(r.err, "Try 'qorart --help'."));
    }
  }
}

}  // namespace
}  // namespace qorart_test
