// qorart against what a hostile or unlucky user hands it: names the file system refuses, two
// files of one name into one directory, pictures that cannot be written or are interrupted,
// files far bigger than art or that never end, names that would act on the terminal, and
// file names that look like options.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/qorart/qorart_run.h"
#include "tests/qorart/sauce_fixture.h"
#include "tests/qorview/viewer_run.h"

namespace qorart_test {
namespace {

namespace fs = std::filesystem;
using qorview_test::ViewerRun;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The files qorart leaves behind it that are not the pictures it was asked for.
std::vector<std::string> Temporaries(const fs::path& directory) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(directory))
    if (e.path().filename().string().starts_with(".qorart-")) found.push_back(e.path().string());
  return found;
}

// A PNG written to its end: the signature, then the IEND chunk last.
bool IsWholePng(const std::string& png) {
  return png.size() > 20 && png.starts_with("\x89PNG\r\n\x1a\n") &&
         png.substr(png.size() - 12, 8) == std::string("\0\0\0\0IEND", 8);
}

// An animated GIF with its header and its trailer.
bool IsWholeGif(const std::string& gif) {
  return gif.size() > 13 && gif.starts_with("GIF89a") && gif.back() == '\x3B';
}

// A file of `size` bytes, all but `head` and `tail` a hole that costs no disk.
void SparseFile(const fs::path& path, std::uint64_t size, const std::string& head,
                const std::string& tail) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
  ASSERT_EQ(pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())),
            static_cast<ssize_t>(tail.size()));
  close(fd);
}

// qorart run by the shell under an address-space limit, so that reading a file whole fails.
QorartResult RunQorartInLittleMemory(const fs::path& directory, const std::string& args) {
  return RunProgram(
      directory,
      {"/bin/sh", "-c", "ulimit -v 524288; exec " + std::string(QORART_BINARY) + " " + args});
}

TEST(HostileInput, NamesTheFileSystemRefusesAreNamedAndTheRestRendered) {
  ViewerRun run;
  run.WriteFile("A.ANS", "a\r\n");
  run.WriteFile("B.ANS", "b\r\n");
  fs::create_symlink("LOOP.ANS", run.directory() / "LOOP.ANS");
  const std::string long_name(300, 'L');
  QorartResult r = RunQorart(
      run.directory(), {"render", "A.ANS", "LOOP.ANS", long_name + ".ANS", "B.ANS", "-o", "out"});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_TRUE(Contains(r.err, "cannot read 'LOOP.ANS': Too many levels of symbolic links"))
      << r.err;
  EXPECT_TRUE(Contains(r.err, "cannot read '" + long_name + ".ANS': File name too long")) << r.err;
  EXPECT_TRUE(fs::exists(run.directory() / "out" / "A.ANS.png"));
  EXPECT_TRUE(fs::exists(run.directory() / "out" / "B.ANS.png"));
}

TEST(HostileInput, TwoFilesOfOneNameIntoOneDirectoryEachGetTheirOwnPicture) {
  ViewerRun run;
  fs::create_directories(run.directory() / "pack1");
  fs::create_directories(run.directory() / "pack2");
  run.WriteFile("pack1/X.ANS", "\x1b[1;31mfirst pack\r\n");
  run.WriteFile("pack2/X.ANS", "\x1b[1;32msecond pack\r\n");
  QorartResult r = RunQorart(run.directory(),
                             {"render", "-o", "pics", "pack1/X.ANS", "pack2/X.ANS", "pack1/X.ANS"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, "'pack2/X.ANS' goes to 'pics/X.ANS-2.png'")) << r.err;
  // The same file named twice is one picture, with no word.
  EXPECT_FALSE(Contains(r.err, "X.ANS-3")) << r.err;
  // Each picture is its own file's, as rendered alone.
  QorartResult one = RunQorart(run.directory(), {"render", "-o", "one", "pack1/X.ANS"});
  QorartResult two = RunQorart(run.directory(), {"render", "-o", "two", "pack2/X.ANS"});
  ASSERT_EQ(one.exit_code, 0);
  ASSERT_EQ(two.exit_code, 0);
  const std::string first = qor_test::ReadFile(run.directory() / "pics" / "X.ANS.png");
  const std::string second = qor_test::ReadFile(run.directory() / "pics" / "X.ANS-2.png");
  EXPECT_TRUE(first == qor_test::ReadFile(run.directory() / "one" / "X.ANS.png"));
  EXPECT_TRUE(second == qor_test::ReadFile(run.directory() / "two" / "X.ANS.png"));
  EXPECT_FALSE(first == second);
  EXPECT_EQ(fs::exists(run.directory() / "pics" / "X.ANS-3.png"), false);
}

TEST(HostileInput, APictureIsReplacedWholeOrNotAtAll) {
  ViewerRun run;
  run.WriteFile("A.ANS", "\x1b[1;33mthe new picture\r\n");
  fs::create_directories(run.directory() / "out");
  // A good picture from before, which a failed write must leave as it was.
  run.WriteFile("out/A.ANS.png", "the earlier picture");
  qor_test::ProcessRequest limited;
  limited.program = QORART_BINARY;
  limited.args = {"render", "-o", "out", "A.ANS"};
  limited.directory = run.directory();
  limited.file_size_limit = 1000;  // a screen's PNG is several times this
  QorartResult full = qor_test::RunProcess(limited);
  EXPECT_EQ(full.exit_code, 1) << full.err;
  EXPECT_TRUE(Contains(full.err, "cannot write 'out/A.ANS.png': File too large")) << full.err;
  EXPECT_EQ(qor_test::ReadFile(run.directory() / "out" / "A.ANS.png"), "the earlier picture");
  EXPECT_TRUE(Temporaries(run.directory()).empty());

  // A name that is a symlink is replaced, its target untouched; a FIFO is replaced, not opened.
  run.WriteFile("VICTIM", "not a picture");
  fs::remove(run.directory() / "out" / "A.ANS.png");
  fs::create_symlink("../VICTIM", run.directory() / "out" / "A.ANS.png");
  run.WriteFile("B.ANS", "b\r\n");
  ASSERT_EQ(mkfifo((run.directory() / "out" / "B.ANS.png").c_str(), 0644), 0);
  QorartResult r = RunQorart(run.directory(), {"render", "-o", "out", "A.ANS", "B.ANS"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(qor_test::ReadFile(run.directory() / "VICTIM"), "not a picture");
  for (const char* name : {"A.ANS.png", "B.ANS.png"}) {
    SCOPED_TRACE(name);
    const fs::path picture = run.directory() / "out" / name;
    // (Reading a FIFO left in place would wait for ever.)
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(picture)));
    EXPECT_TRUE(IsWholePng(qor_test::ReadFile(picture)));
  }
  // A new picture has the usual permissions, not a temporary's.
  EXPECT_NE(
      fs::status(run.directory() / "out" / "A.ANS.png").permissions() & fs::perms::others_read,
      fs::perms::none);
}

TEST(HostileInput, AnInterruptedRenderLeavesWholePicturesAndNoTemporaries) {
  // Tall pieces, rendered whole or as animations, take long enough to be caught mid-write.
  ViewerRun run;
  std::string tall;
  for (int row = 0; row < 3000; ++row) tall += "\x1b[" + std::to_string(31 + row % 7) + "mrow\r\n";
  std::vector<std::string> names;
  for (int n = 0; n < 100; ++n) {
    names.push_back("T" + std::to_string(n) + ".ANS");
    run.WriteFile(names.back(), tall);
  }
  // A picture's file is opened as soon as its temporary is made, an animation's at the display's
  // first byte: each is caught between the two.
  struct Case {
    std::string option;
    bool (*is_whole)(const std::string&);
    int signal_number;
  };
  const Case cases[] = {{"--whole", IsWholePng, SIGINT},
                        {"--whole", IsWholePng, SIGTERM},
                        {"--animate", IsWholeGif, SIGINT},
                        {"--animate", IsWholeGif, SIGTERM}};
  for (const auto& [option, is_whole, signal_number] : cases) {
    SCOPED_TRACE(option + " " + std::to_string(signal_number));
    const fs::path out = run.directory() / ("out" + option + "-" + std::to_string(signal_number));
    fs::create_directories(out);
    std::vector<std::string> args = {QORART_BINARY, "render", option, "-o", out.string()};
    args.insert(args.end(), names.begin(), names.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // As a shell starts a command in the foreground: the signals at their defaults.
      signal(SIGINT, SIG_DFL);
      signal(SIGTERM, SIG_DFL);
      if (chdir(run.directory().c_str()) != 0) _exit(126);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      execv(argv[0], argv.data());
      _exit(127);
    }
    // Caught as it writes: the signal goes once its first temporary is seen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool is_writing = false;
    int status = 0;
    bool has_ended = false;
    while (!is_writing && std::chrono::steady_clock::now() < deadline) {
      is_writing = !Temporaries(out).empty();
      if (!is_writing && waitpid(child, &status, WNOHANG) == child) {
        has_ended = true;
        break;
      }
    }
    if (!has_ended) {
      kill(child, is_writing ? signal_number : SIGKILL);
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    ASSERT_TRUE(is_writing) << "no picture was seen being written";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_TRUE(Temporaries(out).empty());
    for (const auto& e : fs::directory_iterator(out)) {
      SCOPED_TRACE(e.path().string());
      EXPECT_TRUE(is_whole(qor_test::ReadFile(e.path())));
    }
  }
}

TEST(HostileInput, FilesAreReadOnlyAsFarAsNeeded) {
#if QOR_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit these runs need";
#endif
  ViewerRun run;
  SauceFields f = HarbourRecord();
  f.comments = {"a comment"};
  const std::string record = WithSauce("", f);
  constexpr std::uint64_t kTwoGiB = 2ull << 30;
  // Two files of 2 GiB, a record at their end and the text ending early; one with no end.
  SparseFile(run.directory() / "BIG1.ANS", kTwoGiB, "\x1b[1;33mbig\r\n\x1A", record);
  SparseFile(run.directory() / "BIG2.ANS", kTwoGiB, "two\nlines\n\x1A", record);
  SparseFile(run.directory() / "ENDLESS.ANS", 100ull << 20, "no end mark", "x");

  QorartResult info = RunQorartInLittleMemory(run.directory(), "info BIG1.ANS");
  EXPECT_EQ(info.exit_code, 0) << info.err;
  EXPECT_TRUE(Contains(info.out, "title:    Harbour at dusk")) << info.out;
  EXPECT_TRUE(Contains(info.out, "    a comment")) << info.out;

  QorartResult catalogue = RunQorartInLittleMemory(run.directory(), "catalogue");
  EXPECT_EQ(catalogue.exit_code, 0) << catalogue.err;
  EXPECT_TRUE(Contains(catalogue.out, "3 entries")) << catalogue.out;
  EXPECT_TRUE(Contains(catalogue.err, "'BIG2.ANS': 2 lines end with a bare LF")) << catalogue.err;
  EXPECT_TRUE(Contains(qor_test::ReadFile(run.directory() / "CONFIG.DAT"),
                       "BIG1.ANS          Harbour at dusk"));

  QorartResult render =
      RunQorartInLittleMemory(run.directory(), "render -o out BIG1.ANS ENDLESS.ANS");
  EXPECT_EQ(render.exit_code, 1) << render.err;
  EXPECT_TRUE(Contains(render.err, "'ENDLESS.ANS' has more than 64 MiB of text before its end"))
      << render.err;
  // The big file's picture is the one its text alone gives.
  run.WriteFile("SMALL.ANS", "\x1b[1;33mbig\r\n");
  ASSERT_EQ(RunQorart(run.directory(), {"render", "-o", "out", "SMALL.ANS"}).exit_code, 0);
  EXPECT_TRUE(qor_test::ReadFile(run.directory() / "out" / "BIG1.ANS.png") ==
              qor_test::ReadFile(run.directory() / "out" / "SMALL.ANS.png"));
}

TEST(HostileInput, WhatCannotEndIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"info", "/dev/zero"}, "cannot read '/dev/zero': not a regular file"},
      {{"render", "-o", "out", "/dev/zero"}, "cannot read '/dev/zero': not a regular file"},
      {{"render", "-o", "out", "/dev/urandom"}, "cannot read '/dev/urandom': not a regular file"},
  };
  ViewerRun run;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    QorartResult r = RunQorart(run.directory(), c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(Contains(r.err, c.said)) << r.err;
  }
}

TEST(HostileInput, NamesCannotActOnTheTerminalInEitherCharacterSet) {
  // A missing file's name in the message, for each kind of terminal.
  struct Case {
    const char* locale;
    std::string name;
    std::string shown;
  };
  const std::vector<Case> cases = {
      // An 8-bit terminal takes 0x9B as the start of a command.
      {"C",
       "A\x9B"
       "2J\x85.ANS",
       "A\\x9B2J\\x85.ANS"},
      // In UTF-8, a C1 control spelled as a character, and a stray byte.
      {"C.UTF-8",
       "A\xC2\x9B"
       "2J.ANS",
       "A\\xC2\\x9B2J.ANS"},
      {"C.UTF-8",
       "A\x9B"
       "2J.ANS",
       "A\\x9B2J.ANS"},
      // Letters pass: the byte 0x80 inside a UTF-8 character is not a control.
      {"C.UTF-8", "\xC3\x80T\xC3\xA9.ANS", "\xC3\x80T\xC3\xA9.ANS"},
      {"C.UTF-8", "\x1b]2;title\x07.ANS", "\\x1B]2;title\\x07.ANS"},
  };
  ViewerRun run;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + ::testing::PrintToString(c.name));
    for (const char* command : {"info", "render"}) {
      QorartResult r =
          RunQorart(run.directory(), {command, c.name}, {"LC_ALL=" + std::string(c.locale)});
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_TRUE(Contains(r.err, "cannot read '" + c.shown + "'")) << r.err;
      for (char byte : r.err) {
        auto b = static_cast<unsigned char>(byte);
        EXPECT_FALSE(b < 0x20 && b != '\n') << "a control byte " << int{b};
        if (std::string(c.locale) == "C") {
          EXPECT_FALSE(b >= 0x80 && b <= 0x9F) << int{b};
        }
      }
    }
  }
}

TEST(HostileInput, FileNamesThatLookLikeOptionsAfterTwoDashesAndHelpPerCommand) {
  ViewerRun run;
  run.WriteFile("-A.ANS", "a\r\n");
  fs::create_directories(run.directory() / "-art");
  run.WriteFile("-art/B.ANS", "b\r\n");

  QorartResult info = RunQorart(run.directory(), {"info", "--", "-A.ANS"});
  EXPECT_EQ(info.exit_code, 0) << info.err;
  EXPECT_EQ(info.out, "-A.ANS: no SAUCE record\n");
  QorartResult catalogue = RunQorart(run.directory(), {"catalogue", "--", "-art"});
  EXPECT_EQ(catalogue.exit_code, 0) << catalogue.err;
  EXPECT_TRUE(fs::exists(run.directory() / "-art" / "CONFIG.DAT"));
  QorartResult render = RunQorart(run.directory(), {"render", "-o", "out", "--", "-A.ANS"});
  EXPECT_EQ(render.exit_code, 0) << render.err;
  EXPECT_TRUE(fs::exists(run.directory() / "out" / "-A.ANS.png"));

  for (const std::string command : {"catalogue", "render", "info", "check"}) {
    for (const char* option : {"--help", "-h"}) {
      SCOPED_TRACE(command + " " + option);
      QorartResult r = RunQorart(run.directory(), {command, option});
      EXPECT_EQ(r.exit_code, 0) << r.err;
      EXPECT_TRUE(r.out.starts_with("usage: qorart " + command + " ")) << r.out;
      EXPECT_EQ(r.err, "");
    }
  }
  // After "--", --help is a file's name.
  QorartResult named = RunQorart(run.directory(), {"info", "--", "--help"});
  EXPECT_EQ(named.exit_code, 1);
  EXPECT_TRUE(Contains(named.err, "cannot read '--help'")) << named.err;
}

}  // namespace
}  // namespace qorart_test
