// The real qorart over a pack made by zip from files of the test's own: the catalogue the viewer
// would make for it, the pack's description and records, and a picture of each of its files,
// the same as from the files themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/qorart/qorart_run.h"
#include "tests/qorart/sauce_fixture.h"
#include "tests/support/files.h"
#include "tests/support/packs.h"
#include "tests/support/scratch.h"

namespace qorart_test {
namespace {

namespace fs = std::filesystem;

// True for an empty `part` as well, since find then returns 0.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each test runs on a fixture object of its own, so SetUp packs the three files afresh every time.
// The originals stay in art beside art.zip, which lets a test compare a packed file with its
// source.
class PackRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SauceFields f;
    f.title = "Harbour lights";
    f.author = "oxbrine";
    const fs::path art = dir() / "art";
    fs::create_directories(art);
    qor_test::WriteFile(art / "FILE_ID.DIZ", "QOR test pack\r\nsecond line\r\n\x1A");
    qor_test::WriteFile(art / "harbour at night.ans", WithSauce("\x1b[1;33mharbour\r\n", f));
    qor_test::WriteFile(art / "GRID.ASC", "+--+\r\n|  |\r\n+--+\r\n");
    // The names are relative to art, so the pack holds them without a directory. They go in out of
    // alphabetical order, which lets the catalogue test see its lines sorted.
    qor_test::RunArchiver(art, "zip",
                          {"-q", "../art.zip", "FILE_ID.DIZ", "harbour at night.ans", "GRID.ASC"});
  }
  const fs::path& dir() const { return scratch_.path(); }
  qor_test::ScratchDirectory scratch_{"qorart-packs"};
};

TEST_F(PackRun, CatalogueWritesWhatTheViewerMakesForThePackToStandardOutput) {
  const QorartResult made = RunQorart(dir(), {"catalogue", "art.zip"});
  ASSERT_EQ(made.exit_code, 0) << made.err;
  // The long name appears in its DOS form, and a file without a record has its own name as
  // description. The artist starts at column 59: 12 characters of name, 6 blanks and 14 of title
  // make 32, so 27 blanks follow.
  EXPECT_EQ(made.out,
            "FILE_ID.DIZ       FILE_ID.DIZ\r\n"
            "GRID.ASC          GRID.ASC\r\n"
            "HARBOU~1.ANS      Harbour lights" +
                std::string(59 - 32, ' ') +
                "oxbrine\r\n"
                "\r\n");
  EXPECT_EQ(made.err, "");
  // Cataloguing a directory writes CONFIG.DAT there; a pack's catalogue must leave no such file.
  EXPECT_FALSE(fs::exists(dir() / "CONFIG.DAT"));
  // Exit code 2 means a command line that cannot be used, where 1 means a file that failed.
  EXPECT_EQ(RunQorart(dir(), {"catalogue", "--force", "art.zip"}).exit_code, 2);
}

TEST_F(PackRun, InfoPrintsThePacksDescriptionAndEachFilesRecord) {
  const QorartResult info = RunQorart(dir(), {"info", "art.zip"});
  ASSERT_EQ(info.exit_code, 0) << info.err;
  EXPECT_TRUE(info.out.starts_with("art.zip: FILE_ID.DIZ\n    QOR test pack\n    second line\n"))
      << info.out;
  EXPECT_TRUE(Contains(info.out, "art.zip: GRID.ASC: no SAUCE record\n")) << info.out;
  // The record is listed under the file's long name, not the catalogue's HARBOU~1.ANS.
  EXPECT_TRUE(Contains(info.out, "art.zip: harbour at night.ans\n  title:    Harbour lights\n"))
      << info.out;
}

TEST_F(PackRun, RenderMakesAPictureOfEachFileAsOfTheFileItself) {
  const QorartResult from_pack = RunQorart(dir(), {"render", "art.zip", "-o", "pack-out"});
  ASSERT_EQ(from_pack.exit_code, 0) << from_pack.err;
  // Run from inside art, so ../file-out lands beside pack-out.
  const QorartResult from_files =
      RunQorart(dir() / "art",
                {"render", "FILE_ID.DIZ", "harbour at night.ans", "GRID.ASC", "-o", "../file-out"});
  ASSERT_EQ(from_files.exit_code, 0) << from_files.err;
  for (const char* png : {"FILE_ID.DIZ.png", "harbour at night.ans.png", "GRID.ASC.png"}) {
    SCOPED_TRACE(png);
    const std::string made = qor_test::ReadFile(dir() / "pack-out" / png);
    // Without this, two empty pictures would pass as equal.
    EXPECT_GT(made.size(), 100u);
    EXPECT_EQ(made, qor_test::ReadFile(dir() / "file-out" / png));
  }
  // A pack that cannot be opened is named, and the rest of the batch is done.
  qor_test::WriteFile(dir() / "page.zip", "<html>saved page</html>\n");
  // The bad pack comes first, so GRID.ASC's picture proves that the batch went on after the
  // failure.
  const QorartResult mixed = RunQorart(dir(), {"render", "page.zip", "art/GRID.ASC", "-o", "m"});
  EXPECT_EQ(mixed.exit_code, 1);
  EXPECT_TRUE(Contains(mixed.err, "'page.zip': not an archive")) << mixed.err;
  EXPECT_TRUE(fs::exists(dir() / "m" / "GRID.ASC.png"));
}

}  // namespace
}  // namespace qorart_test
