// The backings of DOS's current directory: the user's folder with its long names under aliases,
// a set of files named to the host, and a file held in memory beside either.
#include "pc/dos_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace pc {
namespace {

void Put(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Every byte of the file DOS opens as `name` in the current directory, or the error's number
// and account.
std::string ReadAll(std::string_view name) {
  DosError error;
  DosFile file = DosFile::OpenRead(name, error);
  if (!file.is_open()) return "error " + std::to_string(error.code) + ": " + error.detail;
  std::string text;
  for (int b; (b = file.ReadByte(error)) >= 0;) text.push_back(static_cast<char>(b));
  return error.code == 0 ? text : "error " + std::to_string(error.code) + ": " + error.detail;
}

class DosDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());
  }
  void TearDown() override {
    UseDosDirectory(nullptr);
    std::filesystem::current_path(old_);
  }
  qor_test::ScratchDirectory scratch_{"dos-directory"};
  std::filesystem::path old_;
};

TEST_F(DosDirectoryTest, AFolderShowsLongNamesUnderAliasesAndOpensThemByAliasInAnyCase) {
  Put("a_long_name.ans", "long");
  Put("SHORT.ANS", "short");
  Put("bad\xFFname.ans", "odd");
  std::filesystem::create_directory("Sub Folder");
  const std::vector<DosEntry> entries = CurrentDosDirectory().Entries();
  std::vector<std::string> seen;
  for (const DosEntry& e : entries)
    seen.push_back(e.dos_name + (e.kind == DosEntryKind::kDirectory ? "/" : ""));
  EXPECT_EQ(seen,
            (std::vector<std::string>{"SHORT.ANS", "SUBFOL~1/", "A_LONG~1.ANS", "BAD_NA~1.ANS"}));
  EXPECT_EQ(ReadAll("A_LONG~1.ANS"), "long");
  EXPECT_EQ(ReadAll("a_long~1.ans  "), "long");
  EXPECT_EQ(ReadAll("BAD_NA~1.ANS"), "odd");
  EXPECT_EQ(ReadAll("short.ans"), "short");
  EXPECT_EQ(ResolveDosName("A_LONG~1.ANS"), "a_long_name.ans");
  // A create under an alias writes the long-named file, as DOS did on a long-name disk.
  DosError error;
  DosFile file = DosFile::Create("A_LONG~1.ANS", error);
  ASSERT_TRUE(file.is_open()) << error.detail;
  ASSERT_TRUE(file.Write(std::string_view("new"), error) && file.Close(error));
  EXPECT_EQ(ReadAll("a_long_name.ans"), "new");
  EXPECT_FALSE(std::filesystem::exists("A_LONG~1.ANS"));
  // A missing name is still error 2, its name printed escaped.
  const std::string missing = ReadAll("NO\x1B.ANS");
  EXPECT_EQ(missing.rfind("error 2: cannot open 'NO\\x1B.ANS'", 0), 0u) << missing;
}

TEST_F(DosDirectoryTest, FilesNamedToTheHostAreOneReadOnlyDirectory) {
  std::filesystem::create_directories("one");
  std::filesystem::create_directories("two");
  Put("one/piece.ans", "first");
  Put("two/piece.ans", "second");
  Put("two/a long one.asc", "third");
  UseDosDirectory(MakeFileListDirectory({"two/piece.ans", "two/a long one.asc", "one/piece.ans"}));
  std::vector<std::string> seen;
  for (const DosEntry& e : CurrentDosDirectory().Entries())
    seen.push_back(e.dos_name + "=" + e.name);
  EXPECT_EQ(seen, (std::vector<std::string>{"ALONGO~1.ASC=a long one.asc", "piece.ans=piece.ans",
                                            "PIECE~1.ANS=piece.ans"}));
  // The same name twice: the one named first keeps it.
  EXPECT_EQ(ReadAll("PIECE.ANS"), "second");
  EXPECT_EQ(ReadAll("PIECE~1.ANS"), "first");
  EXPECT_EQ(ReadAll("alongo~1.asc"), "third");
  EXPECT_EQ(ReadAll("CONFIG.DAT").rfind("error 2: cannot open 'CONFIG.DAT' in the files given", 0),
            0u);
  DosError error;
  DosFile file = DosFile::Create("NEW.TXT", error);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(error.code, 5);
  EXPECT_NE(error.detail.find("read-only"), std::string::npos) << error.detail;
  EXPECT_FALSE(std::filesystem::exists("NEW.TXT"));
}

TEST_F(DosDirectoryTest, AFileHeldInMemoryIsReadLikeAnyOtherAndNeverWritten) {
  Put("ART.ANS", "art");
  const std::string made = "ART.ANS           ART.ANS\r\n\r\n";
  UseDosDirectory(WithMemoryFile(MakeFolderDirectory(), "CONFIG.DAT",
                                 std::vector<std::uint8_t>(made.begin(), made.end())));
  EXPECT_EQ(ReadAll("config.dat"), made);
  EXPECT_EQ(ReadAll("ART.ANS"), "art");
  EXPECT_FALSE(std::filesystem::exists("CONFIG.DAT"));
  DosError error;
  DosFile file = DosFile::Create("CONFIG.DAT", error);
  EXPECT_EQ(error.code, 5);
  EXPECT_FALSE(std::filesystem::exists("CONFIG.DAT"));
  std::vector<std::string> read;
  CurrentDosDirectory().ReadEach([&](const DosEntry& entry, DosFile& f, const DosError& e) {
    std::string text;
    DosError ignored;
    for (int b; e.code == 0 && (b = f.ReadByte(ignored)) >= 0;)
      text.push_back(static_cast<char>(b));
    read.push_back(entry.dos_name + ":" + std::to_string(text.size()));
  });
  EXPECT_EQ(read,
            (std::vector<std::string>{"ART.ANS:3", "CONFIG.DAT:" + std::to_string(made.size())}));
}

}  // namespace
}  // namespace pc
