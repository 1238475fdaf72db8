// The viewer over packs made by the tests from files of their own: every art file listed, the
// pack's FILE_ID.DIZ first, a long-named file shown exactly as the same file from a folder, and a
// pack's own catalogue used as it stands, a file whose checksum is wrong failing as DOS fails a
// read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/qorview/viewer_run.h"
#include "tests/support/files.h"
#include "tests/support/packs.h"
#include "tests/support/run_time_error.h"

namespace qorview_test {
namespace {

namespace fs = std::filesystem;

// Art with colours, a cursor move and a long name.
const std::vector<qor_test::PackMember> kArt = {
    {"FILE_ID.DIZ", "\x1b[1;35mQOR test pack\x1b[0m\r\n"},
    {"harbour at night.ans",
     "\x1b[2J\x1b[44;33m harbour \x1b[0m\r\n\x1b[5C\x1b[1;31mlights\x1b[0m\r\n"},
    {"GRID.ASC", "+--+--+\r\n|  |  |\r\n+--+--+\r\n"},
};

void WriteArt(const fs::path& folder) {
  fs::create_directories(folder);
  for (const qor_test::PackMember& m : kArt) qor_test::WriteFile(folder / m.name, m.bytes);
}

// The keys that show the third entry (the long-named file) and leave; its display is at the
// sixth key read.
constexpr const char* kShowThird = "{Down}{Down}{Enter} {Esc}";

TEST(Packs, EveryKindOfPackListsItsArtAndShowsItAsAFolderWould) {
  ViewerRun folder;
  WriteArt(folder.directory() / "art");
  folder.args = {"art"};
  ASSERT_EQ(folder.Run(kShowThird), 0) << folder.errors;
  const TextScreen& shown = folder.snaps.at(5);
  ASSERT_EQ(shown.RowTrimmed(1), " harbour");
  ASSERT_EQ(shown.RowTrimmed(2), "     lights");

  struct Case {
    const char* pack;
    const char* program;  // the archiver, or nullptr for a pack made byte by byte
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"art.zip", "zip", {"-q", "-r", "../art.zip", "."}},
      {"art.7z", "7zz", {"a", "-bd", "-bso0", "../art.7z", "."}},
      {"art.tar.xz", "tar", {"cJf", "../art.tar.xz", "."}},
      {"ART.LZH", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack);
    ViewerRun run;
    if (c.program != nullptr) {
      WriteArt(run.directory() / "art");
      qor_test::RunArchiver(run.directory() / "art", c.program, c.args);
      fs::remove_all(run.directory() / "art");
    } else {
      qor_test::WriteFile(run.directory() / c.pack, qor_test::HandMadeLha(kArt));
    }
    run.args = {c.pack};
    ASSERT_EQ(run.Run(kShowThird), 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const TextScreen& menu = run.snaps.at(0);
    EXPECT_EQ(menu.RowTrimmed(12), "FILE_ID.DIZ       FILE_ID.DIZ");
    EXPECT_EQ(menu.RowTrimmed(13), "GRID.ASC          GRID.ASC");
    EXPECT_EQ(menu.RowTrimmed(14), "HARBOU~1.ANS      harbour at night.ans");
    EXPECT_EQ(menu, folder.snaps.at(0));
    EXPECT_EQ(run.snaps.at(5), shown);
  }
}

TEST(Packs, APacksOwnCatalogueIsUsedAndABadChecksumIsAReadFault) {
  ViewerRun run;
  qor_test::WriteFile(run.directory() / "own.zip",
                      qor_test::HandMadeZip({
                          {"CONFIG.DAT", DosLines({Entry("BROKEN.ANS", "Never shows", "nobody"),
                                                   Entry("FINE.ANS", "Shows", "somebody"), ""})},
                          {"FINE.ANS", "fine\r\n"},
                          {"BROKEN.ANS", std::string(3000, 'x'), 0, 0, true},
                      }));
  run.args = {"own.zip"};
  EXPECT_EQ(run.Run("{Enter}"), 100);
  EXPECT_EQ(run.snaps.at(0).RowTrimmed(12), Entry("BROKEN.ANS", "Never shows", "nobody"));
  EXPECT_TRUE(qor_test::IsRunTimeErrorReport(run.output, 100)) << run.output;
  EXPECT_NE(run.errors.find("cannot read 'BROKEN.ANS' in own.zip"), std::string::npos)
      << run.errors;
}

}  // namespace
}  // namespace qorview_test
