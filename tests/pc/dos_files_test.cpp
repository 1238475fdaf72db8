// DOS file services over a scratch directory: DOS name lookup, and the error numbers a program
// sees when Linux refuses.
#include "pc/dos_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pc {
namespace {

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("qor-dosfiles-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  static void Put(const char* name, const char* text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  std::filesystem::path dir_, old_;
};

TEST_F(DosFilesTest, NamesAreLookedUpIgnoringCaseAndTrailingBlanks) {
  Put("Logo.Ans", "hi");
  DosError error;
  DosFile file = DosFile::OpenRead("LOGO.ANS     ", error);
  ASSERT_TRUE(file.is_open()) << error.detail;
  EXPECT_EQ(file.ReadByte(error), 'h');
  EXPECT_EQ(file.PeekByte(error), 'i');
  EXPECT_EQ(file.ReadByte(error), 'i');
  EXPECT_EQ(file.ReadByte(error), -1);
  EXPECT_EQ(error.code, 0);
}

TEST_F(DosFilesTest, CreateReplacesAnExistingFileOfAnyCaseInPlace) {
  Put("ab-qora.nsi", "old contents that are longer");
  DosError error;
  DosFile file = DosFile::Create("AB-qora.nsi", error);
  ASSERT_TRUE(file.is_open()) << error.detail;
  ASSERT_TRUE(file.Write(std::string_view("new"), error));
  ASSERT_TRUE(file.Close(error));
  std::ifstream in("ab-qora.nsi");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "new");
  EXPECT_FALSE(std::filesystem::exists("AB-qora.nsi") &&
               !std::filesystem::equivalent("AB-qora.nsi", "ab-qora.nsi"));
}

TEST_F(DosFilesTest, FailuresCarryDosErrorNumbers) {
  std::filesystem::create_directory("IN-THE.WAY");
  struct Case {
    bool create;
    const char* name;
    int code;
  };
  const Case cases[] = {
      {false, "MISSING.ANS", 2},
      {true, "no-such-dir/FILE.TXT", 3},
      {true, "IN-THE.WAY", 5},
  };
  for (const Case& c : cases) {
    DosError error;
    DosFile file = c.create ? DosFile::Create(c.name, error) : DosFile::OpenRead(c.name, error);
    EXPECT_FALSE(file.is_open()) << c.name;
    EXPECT_EQ(error.code, c.code) << c.name;
    EXPECT_NE(error.detail.find(c.name), std::string::npos) << error.detail;
  }
}

TEST_F(DosFilesTest, AWriteToAFullDiskIsError101AndALinkIsFollowed) {
  std::filesystem::create_symlink("/dev/full", "FULL.TXT");
  DosError error;
  DosFile file = DosFile::Create("FULL.TXT", error);
  ASSERT_TRUE(file.is_open()) << error.detail;
  EXPECT_FALSE(file.Write(std::string_view("x"), error));
  EXPECT_EQ(error.code, 101);
  EXPECT_TRUE(std::filesystem::is_symlink("FULL.TXT"));  // never replaced by a file of its own
}

}  // namespace
}  // namespace pc
