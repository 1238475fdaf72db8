// DOS file services over a scratch directory: DOS name lookup, and the error numbers a program
// sees when Linux refuses.
#include "pc/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "pc/dos_text_file.h"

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

// Thrown by a test's service point to leave a read, as the machine's Ctrl-C does.
struct LeftTheRead {};

TEST_F(DosFilesTest, PipesSocketsAndDirectoriesAreRefusedAtOnceWithError5) {
  ASSERT_EQ(mkfifo("PIPE.ANS", 0644), 0);
  ASSERT_EQ(mkfifo("READ.PIP", 0644), 0);
  std::filesystem::create_directory("FOLDER.ANS");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "SOCKET.ANS");
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  // A pipe with a reader at its other end takes a writer without waiting: still no file.
  const int reader = open("READ.PIP", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  struct Case {
    bool create;
    const char* name;
    const char* kind;
  };
  const Case cases[] = {
      {false, "PIPE.ANS", "named pipe"}, {true, "PIPE.ANS", "named pipe"},
      {true, "READ.PIP", "named pipe"},  {false, "SOCKET.ANS", "socket"},
      {true, "SOCKET.ANS", "socket"},    {false, "FOLDER.ANS", "directory"},
      {true, "FOLDER.ANS", "directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.create ? "create " : "open ") + c.name);
    // An open that waited for a writer would never come back: it is given a long while, and a
    // writer is let in afterwards so that the test still ends.
    auto attempt = std::async(std::launch::async, [&] {
      DosError error;
      DosFile file = c.create ? DosFile::Create(c.name, error) : DosFile::OpenRead(c.name, error);
      return std::pair(file.is_open(), error);
    });
    if (attempt.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the open waited";
      const int writer = open(c.name, O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    }
    const auto [is_open, error] = attempt.get();
    EXPECT_FALSE(is_open);
    EXPECT_EQ(error.code, 5);
    EXPECT_NE(error.detail.find(c.name), std::string::npos) << error.detail;
    EXPECT_NE(error.detail.find(c.kind), std::string::npos) << error.detail;
  }
  close(reader);
  close(listener);
}

TEST_F(DosFilesTest, ADeviceThatNeverEndsIsReadOnAndLeftThroughItsServicePoint) {
  std::filesystem::create_symlink("/dev/zero", "ZERO.ANS");
  DosError error;
  int calls = 0;
  DosFile file = DosFile::OpenRead("ZERO.ANS", error, [&] {
    if (++calls == 4) throw LeftTheRead{};
  });
  ASSERT_TRUE(file.is_open()) << error.detail;
  std::size_t bytes = 0;
  EXPECT_THROW(
      for (;;) {
        ASSERT_EQ(file.ReadByte(error), 0);
        ++bytes;
      },
      LeftTheRead);
  // One service point before each block: three whole blocks were read.
  EXPECT_EQ(bytes, 3 * DosFile::kBufferBytes);
  EXPECT_EQ(error.code, 0);
}

TEST_F(DosFilesTest, ADeviceWithNothingToGiveKeepsCallingItsServicePoint) {
  // A terminal nobody types at: a read of it never returns by itself.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::filesystem::create_symlink(ptsname(master), "TTY.ANS");
  DosError error;
  int calls = 0;
  DosFile file = DosFile::OpenRead("TTY.ANS", error, [&] {
    if (++calls == 5) throw LeftTheRead{};
  });
  ASSERT_TRUE(file.is_open()) << error.detail;
  auto reading = std::async(std::launch::async, [&] {
    try {
      file.ReadByte(error);
    } catch (const LeftTheRead&) {
      return true;
    }
    return false;
  });
  if (reading.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the read waited without its service point";
    [[maybe_unused]] ssize_t n = write(master, "x\r", 2);  // lets the read end
  }
  EXPECT_TRUE(reading.get());
  EXPECT_EQ(calls, 5);
  close(master);
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// What a text file's line reads give, byte by byte as the run-time library defines them: the text
// ends at the first 26, a line at a carriage return (one line feed after it belongs to it), at
// most 255 characters of a line are kept.
std::vector<std::string> ModelLines(const std::string& bytes) {
  std::string text = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t cr = text.find('\r', at);
    std::size_t end = cr == std::string::npos ? text.size() : cr;
    lines.push_back(text.substr(at, std::min<std::size_t>(end - at, 255)));
    at = end == text.size() ? end : end + 1;
    if (cr != std::string::npos && at < text.size() && text[at] == '\n') ++at;
  }
  return lines;
}

// Files whose line ends, Ctrl-Z and long lines fall on and around the boundaries of the blocks
// the file is read in, read by lines and, after a few lines, byte by byte.
TEST_F(DosFilesTest, TextReadsByTheBlockGiveWhatByteByByteReadsGive) {
  const std::size_t block = DosFile::kBufferBytes;
  auto filler = [](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"CR as the block's last byte, LF the next block's first",
       filler(block - 1) + "\r\nnext\r\n"},
      {"CR as the next block's first byte", filler(block) + "\r\nnext"},
      {"a line of 300 across the boundary", filler(block - 100) + "\r" + filler(300) + "\r\nz"},
      {"Ctrl-Z as the next block's first byte", filler(block) + "\x1Ahidden\r\n"},
      {"Ctrl-Z inside a long line", filler(block - 10) + "\r" + filler(270) + "\x1A" + "x\r"},
      {"lone LFs and a CR LF CR", "a\nb\r\n\rc\n\r\n" + filler(2 * block) + "\r\n\r\n"},
      {"three blocks without a line end", filler(3 * block + 7)},
      {"two whole blocks", filler(block - 2) + "\r\n" + filler(block)},
      {"Ctrl-Z as a block's last byte, blocks after it",
       filler(block - 1) + "\x1A" + filler(block)},
      {"Ctrl-Z, then more than a block", "a\r\n\x1A" + filler(2 * block) + "\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream("T.TXT", std::ios::binary) << c.bytes;
    std::vector<std::string> want = ModelLines(c.bytes);
    // One service point before each block read: up to the one with the first 26, after which
    // nothing is read; without a 26, every block of the file and the empty read that finds its
    // end.
    const std::string text = c.bytes.substr(0, c.bytes.find('\x1A'));
    const int blocks =
        static_cast<int>(text.size() < c.bytes.size() ? text.size() / block + 1
                                                      : (text.size() + block - 1) / block + 1);
    int calls = 0;
    DosError error;
    DosTextFile file = DosTextFile::Open("T.TXT", error, [&] { ++calls; });
    ASSERT_EQ(error.code, 0);
    std::vector<std::string> got;
    while (!file.AtEnd(error)) got.push_back(file.ReadLine(error));
    EXPECT_EQ(got, want);
    EXPECT_EQ(file.ReadChar(error), DosTextFile::kEndOfText);
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(calls, blocks);

    // Two lines, then the rest byte by byte: every byte of the text after them, line ends
    // included, then 26 without moving.
    calls = 0;
    DosTextFile again = DosTextFile::Open("T.TXT", error, [&] { ++calls; });
    std::size_t at = 0;
    for (int i = 0; i < 2 && !again.AtEnd(error); ++i) {
      again.ReadLine(error);
      at = std::min(text.find('\r', at), text.size());
      at = std::min(at + 1, text.size());
      if (at < text.size() && text[at] == '\n') ++at;
    }
    std::string rest;
    while (!again.AtEnd(error)) rest += static_cast<char>(again.ReadChar(error));
    EXPECT_EQ(rest, text.substr(at));
    EXPECT_EQ(again.ReadChar(error), DosTextFile::kEndOfText);
    EXPECT_EQ(calls, blocks);
  }
}

}  // namespace
}  // namespace pc
