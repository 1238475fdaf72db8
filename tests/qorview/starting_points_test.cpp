// The viewer started over what users have: a folder without a catalogue, files named on the
// command line, a catalogue whose lines end in bare LFs. The PC gives the unchanged viewer a DOS
// directory with a catalogue made in memory, long names under their aliases.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/qorview/viewer_run.h"
#include "tests/support/files.h"

namespace qorview_test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Listing(const fs::path& directory) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(directory))
    names.insert(e.path().filename().string());
  return names;
}

constexpr const char* kPiece = "\x1b[2J\x1b[1;36mlong-named piece\x1b[0m\r\nsecond line\r\n";

TEST(StartingPoints, AFolderWithoutACatalogueIsListedFromMemoryWithItsDescriptionFirst) {
  ViewerRun run;
  const fs::path art = run.directory() / "art";
  fs::create_directories(art / "sub");
  qor_test::WriteFile(art / "a long named piece.ans", kPiece);
  qor_test::WriteFile(art / "COPY.ANS", kPiece);
  qor_test::WriteFile(art / "SHORT.ANS", "short\r\n");
  qor_test::WriteFile(art / "FILE_ID.DIZ", "the pack\r\n");
  const std::set<std::string> before = Listing(art);
  run.args = {"art"};
  ASSERT_EQ(run.Run("{Down}{Enter} {Down}{Enter} {Esc}"), 0) << run.errors;
  const TextScreen& menu = run.snaps.at(0);
  EXPECT_EQ(menu.RowTrimmed(12), "FILE_ID.DIZ       FILE_ID.DIZ");
  EXPECT_EQ(menu.RowTrimmed(13), "ALONGN~1.ANS      a long named piece.ans");
  EXPECT_EQ(menu.RowTrimmed(14), "COPY.ANS          COPY.ANS");
  EXPECT_EQ(menu.RowTrimmed(15), "SHORT.ANS         SHORT.ANS");
  EXPECT_EQ(menu.RowTrimmed(16), "");
  // The long-named file shows exactly as the same bytes under a DOS name.
  EXPECT_EQ(run.snaps.at(3).RowTrimmed(1), "long-named piece");
  EXPECT_EQ(run.snaps.at(3), run.snaps.at(7));
  EXPECT_NE(run.errors.find("left out 'sub': a directory"), std::string::npos) << run.errors;
  // Nothing was written to the user's folder.
  EXPECT_EQ(Listing(art), before);
}

TEST(StartingPoints, FilesNamedOnTheCommandLineAreTheWholeDirectory) {
  ViewerRun run;
  fs::create_directories(run.directory() / "one");
  fs::create_directories(run.directory() / "two");
  qor_test::WriteFile(run.directory() / "one" / "Night Harbour.ans", "harbour\r\n");
  qor_test::WriteFile(run.directory() / "two" / "GRID.ASC", "grid\r\n");
  qor_test::WriteFile(run.directory() / "two" / "UNNAMED.ANS", "not given\r\n");
  run.args = {"two/GRID.ASC", "one/Night Harbour.ans"};
  ASSERT_EQ(run.Run("{Enter} {Down}{Enter} {Esc}"), 0) << run.errors;
  const TextScreen& menu = run.snaps.at(0);
  EXPECT_EQ(menu.RowTrimmed(12), "GRID.ASC          GRID.ASC");
  EXPECT_EQ(menu.RowTrimmed(13), "NIGHTH~1.ANS      Night Harbour.ans");
  EXPECT_EQ(menu.RowTrimmed(14), "");
  EXPECT_EQ(run.snaps.at(1).RowTrimmed(1), "grid");
  EXPECT_EQ(run.snaps.at(5).RowTrimmed(1), "harbour");
  EXPECT_EQ(run.errors, "");
}

TEST(StartingPoints, ACatalogueWithBareLineFeedsIsUsedAsItIsWithAWarningAndItsMend) {
  ViewerRun run;
  const fs::path art = run.directory() / "art";
  fs::create_directories(art);
  qor_test::WriteFile(art / "ONE.ANS", "one\r\n");
  qor_test::WriteFile(art / "CONFIG.DAT", "ONE.ANS           One\nONE.ANS           Again\n\n");
  run.args = {"art"};
  ASSERT_EQ(run.Run("{Esc}"), 0) << run.errors;
  EXPECT_NE(run.errors.find("qorview: warning: CONFIG.DAT has its lines end in a bare LF"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("unix2dos"), std::string::npos) << run.errors;
  // DOS reads the whole file as one line, the last, which the menu never lists.
  for (int row = 12; row <= 21; ++row) EXPECT_EQ(run.snaps.at(0).RowTrimmed(row), "") << row;
}

}  // namespace
}  // namespace qorview_test
