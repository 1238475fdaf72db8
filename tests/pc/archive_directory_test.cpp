// Packs as DOS directories: what each kind of pack lists, and every kind of bad pack named with
// its reason while the rest of it still opens.
#include "pc/archive_directory.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qorart/catalogue/directory_catalogue.h"
#include "tests/support/files.h"
#include "tests/support/packs.h"
#include "tests/support/scratch.h"

namespace pc {
namespace {

namespace fs = std::filesystem;
using qor_test::PackMember;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// The bytes DOS reads from `name` in `directory`, or "error N: detail".
std::string ReadAll(DosDirectory& directory, std::string_view name) {
  DosError error;
  DosFile file = directory.OpenRead(name, error, {});
  std::string text;
  for (int b; error.code == 0 && (b = file.ReadByte(error)) >= 0;)
    text.push_back(static_cast<char>(b));
  return error.code == 0 ? text : "error " + std::to_string(error.code) + ": " + error.detail;
}

// What the user meets over a pack: its notes, the catalogue made for it and what it left out.
struct Opened {
  PackOpening pack;
  qorart::CatalogueFile catalogue;
  std::string left_out;  // "name: reason" lines
};

Opened Open(const fs::path& path) {
  Opened o;
  o.pack = OpenPack(path.string());
  if (o.pack.directory) {
    o.catalogue = qorart::MakeDirectoryCatalogue(*o.pack.directory);
    for (const qorart::LeftOut& l : o.catalogue.left_out)
      o.left_out += l.name + ": " + l.reason + "\n";
  }
  return o;
}

class ArchiveDirectoryTest : public ::testing::Test {
 protected:
  fs::path Put(const std::string& name, const std::string& bytes) {
    const fs::path path = dir() / name;
    qor_test::WriteFile(path, bytes);
    return path;
  }
  const fs::path& dir() const { return scratch_.path(); }
  qor_test::ScratchDirectory scratch_{"archive-directory"};
};

TEST_F(ArchiveDirectoryTest, EveryKindOfPackListsItsFilesByTheirOwnNames) {
  fs::create_directories(dir() / "src" / "inner");
  qor_test::WriteFile(dir() / "src" / "FILE_ID.DIZ", "about the pack\r\n");
  qor_test::WriteFile(dir() / "src" / "a long name.ans", "long\r\n");
  qor_test::WriteFile(dir() / "src" / "inner" / "DEEP.ASC", "deep\r\n");
  qor_test::RunArchiver(dir() / "src", "zip", {"-q", "-r", "../p.zip", "."});
  qor_test::RunArchiver(dir() / "src", "7zz", {"a", "-bd", "-bso0", "../p.7z", "."});
  qor_test::RunArchiver(dir() / "src", "tar", {"czf", "../p.tar.gz", "."});
  Put("p.lzh", qor_test::HandMadeLha({{"FILE_ID.DIZ", "about the pack\r\n"},
                                      {"a long name.ans", "long\r\n"},
                                      {"inner/DEEP.ASC", "deep\r\n"}}));
  // Debian's LHA reader agrees the pack made by hand is sound, checksums and all (it ends with
  // 1 on a wrong one).
  const std::string tested = qor_test::RunArchiver(dir(), "lha", {"t", "p.lzh"});
  EXPECT_TRUE(Contains(tested, "inner/DEEP.ASC\t- Tested")) << tested;
  for (const char* pack : {"p.zip", "p.7z", "p.tar.gz", "p.lzh"}) {
    SCOPED_TRACE(pack);
    Opened o = Open(dir() / pack);
    ASSERT_TRUE(o.pack.directory) << o.pack.error;
    EXPECT_EQ(Joined(o.pack.notes), "");
    EXPECT_EQ(o.catalogue.listed,
              (std::vector<std::string>{"FILE_ID.DIZ", "ALONGN~1.ANS", "DEEP.ASC"}));
    EXPECT_EQ(o.left_out, "");
    EXPECT_EQ(ReadAll(*o.pack.directory, "alongn~1.ans"), "long\r\n");
    EXPECT_EQ(ReadAll(*o.pack.directory, "DEEP.ASC"), "deep\r\n");
    DosError error;
    o.pack.directory->Create("NEW.TXT", error);
    EXPECT_EQ(error.code, 5) << error.detail;
  }
}

TEST_F(ArchiveDirectoryTest, WhatCannotBeReadIsNamedWithItsReasonAndTheRestOpens) {
  const std::string good = "good\r\n";
  struct Case {
    const char* what;
    std::vector<PackMember> members;
    const char* left_out;  // the line the catalogue made says, or "" for none
  };
  const Case cases[] = {
      {"a bad checksum", {{"GOOD.ANS", good}, {"BAD.ANS", "bad\r\n", 0, 0, true}}, "BAD.ANS: "},
      {"an encrypted entry",
       {{"GOOD.ANS", good}, {"LOCKED.ANS", "xxxxxxxxxxxxxxxx", 0, 1}},
       "LOCKED.ANS: it is encrypted"},
      {"shrink", {{"GOOD.ANS", good}, {"OLD.ANS", "\x01\x02\x03", 1}}, "OLD.ANS: "},
      {"reduce", {{"GOOD.ANS", good}, {"OLD.ANS", "\x01\x02\x03", 3}}, "OLD.ANS: "},
      {"implode", {{"GOOD.ANS", good}, {"OLD.ANS", "\x01\x02\x03", 6}}, "OLD.ANS: "},
      {"names that climb, start at the root or hold controls",
       {{"../../GOOD.ANS", good}, {"/etc/ROOT.ANS", good}, {"ctl\x1b[2J.ans", good}},
       ""},
      {"the same name twice", {{"GOOD.ANS", good}, {"GOOD.ANS", "again\r\n"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path pack = Put("case.zip", qor_test::HandMadeZip(c.members));
    Opened o = Open(pack);
    ASSERT_TRUE(o.pack.directory) << o.pack.error;
    if (*c.left_out == '\0') {
      EXPECT_EQ(o.left_out, "");
    } else {
      EXPECT_TRUE(o.left_out.starts_with(c.left_out)) << o.left_out;
    }
    // The readable file is listed and reads as it is, whatever else the pack holds.
    EXPECT_EQ(ReadAll(*o.pack.directory, "GOOD.ANS"), good);
  }
  // The early PKZIP methods are named, with the way round them.
  const fs::path shrunk = Put("old.zip", qor_test::HandMadeZip({{"OLD.ANS", "\x01\x02\x03", 1}}));
  const std::string why = Open(shrunk).left_out;
  EXPECT_TRUE(Contains(why, "shrink")) << why;
  EXPECT_TRUE(Contains(why, "unzip")) << why;
  // A bad checksum fails as a read fault when the viewer reads the file.
  const fs::path bad = Put("bad.zip", qor_test::HandMadeZip({{"BAD.ANS", "bad\r\n", 0, 0, true}}));
  PackOpening opened = OpenPack(bad.string());
  const std::string read = ReadAll(*opened.directory, "BAD.ANS");
  EXPECT_TRUE(read.starts_with("error 100: cannot read 'BAD.ANS' in ")) << read;
  // Odd names: the last part of the path, controls turned into the alias's _ and never a path
  // on the disk; the second of two alike gets an alias.
  Opened odd = Open(Put("odd.zip", qor_test::HandMadeZip({{"../../GOOD.ANS", good},
                                                          {"/etc/ROOT.ANS", good},
                                                          {"ctl\x1b[2J.ans", good},
                                                          {"GOOD.ANS", "again\r\n"}})));
  EXPECT_EQ(odd.catalogue.listed,
            (std::vector<std::string>{"CTL__2~1.ANS", "GOOD.ANS", "GOOD~1.ANS", "ROOT.ANS"}));
  EXPECT_EQ(ReadAll(*odd.pack.directory, "GOOD~1.ANS"), "again\r\n");
  EXPECT_FALSE(fs::exists(dir().parent_path().parent_path() / "GOOD.ANS"));
}

TEST_F(ArchiveDirectoryTest, APackThatCannotBeOpenedSaysWhyAtOnce) {
  const fs::path page = Put("saved.zip", "<!DOCTYPE html><html><body>Not found</body></html>\n");
  ASSERT_EQ(mkfifo((dir() / "pipe.zip").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir() / "device.zip");
  struct Case {
    fs::path path;
    const char* said;
  };
  const Case cases[] = {
      {page, "not an archive"},
      {dir() / "pipe.zip", "it is a named pipe, not a pack"},
      {dir() / "device.zip", "it is a device, not a pack"},
      {dir() / "missing.zip", "No such file or directory"},
      {Put("empty.zip", ""), "not an archive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const PackOpening o = OpenPack(c.path.string());
    EXPECT_FALSE(o.directory);
    EXPECT_TRUE(Contains(o.error, c.said)) << o.error;
  }
}

TEST_F(ArchiveDirectoryTest, ADamagedPackListsWhatComesBeforeTheDamage) {
  fs::create_directories(dir() / "src");
  std::string noise;
  for (int i = 0; i < 4000; ++i) noise += static_cast<char>((i * 7919) % 251);
  for (const char* name : {"A.ANS", "B.ANS", "C.ANS", "D.ANS"})
    qor_test::WriteFile(dir() / "src" / name, noise + name);
  qor_test::RunArchiver(dir() / "src", "zip",
                        {"-q", "-0", "../whole.zip", "A.ANS", "B.ANS", "C.ANS", "D.ANS"});
  const std::string whole = qor_test::ReadFile(dir() / "whole.zip");
  // Cut in the third entry's bytes: the directory at the end is gone too.
  const fs::path cut = Put("cut.zip", whole.substr(0, whole.size() / 2 + 500));
  Opened o = Open(cut);
  ASSERT_TRUE(o.pack.directory) << o.pack.error;
  EXPECT_EQ(o.catalogue.listed, (std::vector<std::string>{"A.ANS", "B.ANS"}));
  EXPECT_TRUE(Contains(o.left_out, "C.ANS: ")) << o.left_out;
  EXPECT_TRUE(Contains(Joined(o.pack.notes), "damaged")) << Joined(o.pack.notes);
  EXPECT_EQ(ReadAll(*o.pack.directory, "B.ANS"), noise + "B.ANS");
}

// Writes a zip with the archive library itself: quicker than an archiver for many entries.
void WriteZip(const fs::path& path, std::size_t count, std::size_t bytes_each,
              const std::string& stem) {
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
  const std::string bytes(bytes_each, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, (stem + std::to_string(i) + ".ans").c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
    archive_write_header(a, e);
    archive_write_data(a, bytes.data(), bytes.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
}

TEST_F(ArchiveDirectoryTest, AHundredThousandEntriesAllGetAliasesAndTheCatalogueWarns) {
  WriteZip(dir() / "many.zip", 100'000, 1, "many_long_named_piece_");
  Opened o = Open(dir() / "many.zip");
  ASSERT_TRUE(o.pack.directory) << o.pack.error;
  ASSERT_EQ(o.catalogue.listed.size(), 100'000u);
  EXPECT_EQ(o.catalogue.listed.front(), "MANY_L~1.ANS");
  EXPECT_EQ(o.catalogue.listed.back(), "M~100000.ANS");
  ASSERT_FALSE(o.catalogue.warnings.empty());
  EXPECT_TRUE(Contains(o.catalogue.warnings.back().text, "run-time error 203"));
}

TEST_F(ArchiveDirectoryTest, AFileThatExpandsBeyondTheBoundIsRefusedWithItsName) {
  WriteZip(dir() / "bomb.zip", 1, kMaxPackFileBytes + 1, "bomb");
  ASSERT_LT(fs::file_size(dir() / "bomb.zip"), kMaxPackFileBytes / 100);
  Opened o = Open(dir() / "bomb.zip");
  ASSERT_TRUE(o.pack.directory) << o.pack.error;
  EXPECT_TRUE(o.left_out.starts_with("bomb0.ans: it expands to 67108865 bytes")) << o.left_out;
  const std::string read = ReadAll(*o.pack.directory, "BOMB0.ANS");
  EXPECT_TRUE(read.starts_with("error 5: ")) << read.substr(0, 200);
}

}  // namespace
}  // namespace pc
