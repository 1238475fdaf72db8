// The viewer's text-file services on a headless PC: line reads with their carriage-return and
// Ctrl-Z rules, character reads up to the end of the text, and the run-time error of a file
// that cannot be opened or read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "qorview/console.h"
#include "tests/support/program_end.h"

namespace {

using qor_test::ExitCodeOf;

// Each test gets a fresh headless PC with the text-file services attached to it, and its own files
// in a directory that the destructor removes.
class TextFiles : public ::testing::Test {
 protected:
  TextFiles() : host_({}, std::nullopt), machine_(host_, "qorview") { AttachConsole(machine_); }
  ~TextFiles() override { std::filesystem::remove_all(directory_); }

  // The name is the same for every call, so each case overwrites the file of the one before.
  // Binary mode keeps CR, LF and Ctrl-Z as given, and the temporary stream is closed at the end of
  // its statement, before a test can open the path.
  std::string Write(const std::string& bytes) {
    std::filesystem::create_directories(directory_);
    std::filesystem::path path = directory_ / "ART.TXT";
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // The process id keeps test processes running at the same time out of each other's files.
  std::filesystem::path directory_ =
      std::filesystem::temp_directory_path() / ("qorview-text-" + std::to_string(::getpid()));
  // Declared before machine_, which is constructed from it: members are built in this order and
  // destroyed in reverse.
  pc::HeadlessHost host_;
  pc::Pc machine_;
};

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;  // every line read until the end of the text
};

TEST_F(TextFiles, LinesEndAtCarriageReturnsAndTheTextAtCtrlZ) {
  const std::string long_line(300, 'x');
  // Literals are split after \x1a because a hex escape would take a following C or D as one more
  // digit.
  const std::vector<LineCase> cases = {
      {"CR LF between lines", "AB\r\nCD", {"AB", "CD"}},
      {"a final line end adds no line", "AB\r\nCD\r\n", {"AB", "CD"}},
      {"only one LF belongs to the CR", "AB\r\n\nCD\r\n", {"AB", "\nCD"}},
      {"a lone LF is a character", "A\nB\r\nC", {"A\nB", "C"}},
      {"CR alone ends a line", "A\rB", {"A", "B"}},
      {"two CRs, the second with its LF", "A\r\r\nB", {"A", "", "B"}},
      {"Ctrl-Z inside a line cuts it and ends the text",
       "AB\r\nC\x1a"
       "D\r\nE",
       {"AB", "C"}},
      {"Ctrl-Z after a line end",
       "AB\r\n\x1a"
       "CD\r\n",
       {"AB"}},
      {"an empty file gives one empty line", "", {""}},
      {"255 characters kept, the rest of the line skipped",
       long_line + "\r\nnext",
       {long_line.substr(0, 255), "next"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTextFile(Write(c.bytes));
    std::vector<std::string> lines;
    // Reading before testing for the end is what gives the empty file its one empty line. The
    // limit of 10 stops the loop if the end is never reported.
    do {
      lines.push_back(ReadTextLine());
    } while (!AtEndOfText() && lines.size() < 10);
    CloseTextFile();
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(TextFiles, CharactersComeUpToTheEndOfTheTextThen26WithoutMoving) {
  struct CharCase {
    std::string bytes;
    std::string chars;         // ReadTextChar five times
    std::vector<bool> at_end;  // AtEndOfText after each
  };
  // The end is reported as soon as the last character is taken: for "AB" it is false after A and
  // true after B, one read before the first 26. CR and LF come through as ordinary characters.
  const std::vector<CharCase> cases = {
      {"AB", "AB\x1a\x1a\x1a", {false, true, true, true, true}},
      {"A\r\nB", "A\r\nB\x1a", {false, false, false, true, true}},
      {"A\x1a"
       "B",
       "A\x1a\x1a\x1a\x1a",
       {true, true, true, true, true}},
      {"", "\x1a\x1a\x1a\x1a\x1a", {true, true, true, true, true}},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    OpenTextFile(Write(c.bytes));
    std::string chars;
    std::vector<bool> at_end;
    for (int i = 0; i < 5; ++i) {
      chars.push_back(static_cast<char>(ReadTextChar()));
      at_end.push_back(AtEndOfText());
    }
    CloseTextFile();
    EXPECT_EQ(chars, c.chars);
    EXPECT_EQ(at_end, c.at_end);
  }
}

TEST_F(TextFiles, NamesIgnoreTrailingBlanksAndCase) {
  Write("hello");
  std::filesystem::path cwd = std::filesystem::current_path();
  // The padded name is relative, so the test has to stand in the directory. The working directory
  // belongs to the whole process and is put back before the fixture removes this one.
  std::filesystem::current_path(directory_);
  OpenTextFile("art.txt      ");
  std::string line = ReadTextLine();
  CloseTextFile();
  std::filesystem::current_path(cwd);
  EXPECT_EQ(line, "hello");
}

TEST_F(TextFiles, AMissingFileEndsWithRunTimeError2) {
  std::filesystem::create_directories(directory_);
  EXPECT_EQ(ExitCodeOf([&] { OpenTextFile((directory_ / "NOTHERE.ANS").string()); }), 2);
  std::string row1;
  // A cell is two bytes, character then attribute, so 160 skips the 80 cells of the top row and c
  // * 2 steps over the attributes. The 21 characters stop just before the address, which is not
  // compared.
  for (int c = 0; c < 21; ++c) row1 += static_cast<char>(ScreenMemory()[160 + c * 2]);
  EXPECT_EQ(row1, "Runtime error 002 at ");
}

TEST_F(TextFiles, AFileThatCannotBeReadEndsWithARunTimeError) {
  // A process's own memory opens as a file, but its first page is mapped to nothing: the read
  // fails.
  OpenTextFile("/proc/self/mem");
  // The open stands outside ExitCodeOf, so code 100 has to come from the read.
  EXPECT_EQ(ExitCodeOf([&] { ReadTextChar(); }), 100);
  // A directory is no file: refused at the open.
  std::filesystem::create_directories(directory_ / "FOLDER");
  EXPECT_EQ(ExitCodeOf([&] { OpenTextFile((directory_ / "FOLDER").string()); }), 5);
}

}  // namespace
