// The command line of the real programs: what --help, --version, a wrong argument and a
// directory do, and that the first three never power on the PC (no capture is made, no setting
// is read).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using qor_test::ProcessResult;
using qor_test::ReadFile;

// The programs run in work/ of a scratch directory, headless, Esc their only key; their
// capture, unless a test names another, is capture/ beside work/.
class CommandLineTest : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_ / "work"); }

  // Runs `binary` with `args`, the capture in `capture` (relative to where it runs) and `heap` as
  // QOR_HEAP.
  ProcessResult Run(const char* binary, const std::vector<std::string>& args,
                    const std::string& capture = "", const std::string& heap = "") {
    std::ofstream(dir_ / "keys.txt") << "{Esc}";
    qor_test::ProcessRequest request;
    request.program = binary;
    request.args = args;
    request.directory = dir_ / "work";
    request.set = {"QOR_HOST=headless", "QOR_KEYS=" + (dir_ / "keys.txt").string(),
                   "QOR_CAPTURE=" + (capture.empty() ? (dir_ / "capture").string() : capture)};
    if (heap.empty()) {
      request.unset = {"QOR_HEAP"};
    } else {
      request.set.push_back("QOR_HEAP=" + heap);
    }
    return qor_test::RunProcess(request);
  }

  bool WasPoweredOn() const { return fs::exists(dir_ / "capture"); }

  qor_test::ScratchDirectory scratch_{"command_line_test"};
  const fs::path dir_ = scratch_.path();
};

struct Program {
  const char* binary;
  const char* name;
  const char* usage;    // the usage line
  const char* version;  // the first line of --version
  const char* about;    // a phrase only its help has
};

const Program kPrograms[] = {
    {QORGEN_BINARY, "qorgen", "Usage: qorgen [--documents]\n",
     "qorgen (QOR kit " QOR_KIT_VERSION ")\n", "application generator"},
    {QORVIEW_BINARY, "qorview", "Usage: qorview [PATH...]\n",
     "qorview 1.0a (QOR kit " QOR_KIT_VERSION ")\n", "CONFIG.DAT"},
};

TEST_F(CommandLineTest, HelpAndVersionPrintAndEndWithoutPoweringOnThePc) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    // An unusable setting would stop a start; these never read it.
    const ProcessResult help = Run(p.binary, {"--help"}, "", "not-a-number");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.starts_with(p.usage)) << help.out;
    EXPECT_NE(help.out.find(p.about), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("QOR_HOST="), std::string::npos) << help.out;
    EXPECT_NE(help.out.find(std::string("man 6 ") + p.name), std::string::npos) << help.out;
    // The viewer's tall pieces: both sets of look-back keys are named.
    const bool names_look_back = help.out.find("Shift+PgUp") != std::string::npos &&
                                 help.out.find("Ctrl with the same keys") != std::string::npos;
    EXPECT_EQ(names_look_back, std::string_view(p.name) == "qorview") << help.out;
    EXPECT_EQ(help.err, "");

    const ProcessResult version = Run(p.binary, {"--version"}, "", "not-a-number");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_TRUE(version.out.starts_with(p.version)) << version.out;
    EXPECT_EQ(version.err, "");

    // The first of them decides, whatever follows.
    EXPECT_EQ(Run(p.binary, {"--version", "--help", "x"}).out, version.out);
    EXPECT_FALSE(WasPoweredOn());
  }
}

TEST_F(CommandLineTest, AnyOtherArgumentIsAShortUsageAndExitCodeTwo) {
  struct Row {
    const Program& program;
    std::vector<std::string> args;
    const char* complaint;
  };
  const Program& gen = kPrograms[0];
  const Program& view = kPrograms[1];
  const Row rows[] = {
      {gen, {"--frobnicate"}, "unknown option '--frobnicate'"},
      {gen, {"-h"}, "unknown option '-h'"},
      {gen, {"."}, "takes no arguments ('.')"},
      {gen, {"--", "--help"}, "takes no arguments ('--help')"},
      {view, {"-x", "--help"}, "unknown option '-x'"},
      {view, {"--help=all"}, "unknown option '--help=all'"},
      {view, {"", "."}, "a path is an empty name"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.program.name) + " " + (row.args.empty() ? "" : row.args[0]));
    const ProcessResult o = Run(row.program.binary, row.args);
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, std::string(row.program.name) + ": " + row.complaint + "\n" +
                         row.program.usage + "Try '" + row.program.name +
                         " --help' for more information.\n");
    EXPECT_FALSE(WasPoweredOn());
  }
}

// The viewer given a directory lists that directory's catalogue, and the settings' relative paths
// start there too, as after a `cd`.
TEST_F(CommandLineTest, TheViewerStartsInTheDirectoryGiven) {
  struct Row {
    std::vector<std::string> args;  // the directory as typed, from work/
    fs::path art;                   // where the catalogue is, from the scratch directory
  };
  const Row rows[] = {
      {{"../pack"}, "pack"},
      {{(dir_ / "pack").string()}, "pack"},
      {{"--", "-dash"}, "work/-dash"},  // a name that looks like an option, after --
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    const fs::path art = dir_ / row.art;
    fs::create_directories(art);
    // Name in columns 1 to 18, description to column 59, the artist; the viewer lists all
    // lines but the last.
    std::ofstream(art / "CONFIG.DAT")
        << "SOMEART.ANS       Art only this directory has              tester\r\n"
           "MORE.ANS          Another                                  tester\r\n";
    const ProcessResult o = Run(QORVIEW_BINARY, row.args, "shots");
    EXPECT_EQ(o.exit_code, 0) << o.err;
    // The screen at the first key read: the menu, entry 1 on row 12.
    const std::string menu = ReadFile(art / "shots" / "0001.bin");
    ASSERT_EQ(menu.size(), 4000u + 768u);
    std::string row12;
    for (int column = 0; column < 13; ++column) row12 += menu[(11 * 80 + column) * 2];
    EXPECT_EQ(row12, "SOMEART.ANS  ");
    EXPECT_FALSE(fs::exists(dir_ / "work" / "shots"));
    fs::remove_all(art);
  }
}

TEST_F(CommandLineTest, PathsThatCannotBeUsedAreAClearErrorBeforeThePcStarts) {
  std::ofstream(dir_ / "work" / "plain.txt") << "a file";
  fs::create_directories(dir_ / "work" / "sub");
  struct Row {
    std::vector<std::string> paths;
    const char* said;  // after "qorview: cannot start in "
  };
  const Row rows[] = {
      {{"nowhere"}, "'nowhere': No such file or directory"},
      {{"plain.txt", "nowhere"}, "'nowhere': No such file or directory"},
      {{"plain.txt", "sub"}, "'sub': a directory is given alone, not among files"},
      {{"sub", "sub"}, "'sub': a directory is given alone, not among files"},
      {{"gone\x1b]2;x\x07"}, "'gone\\x1B]2;x\\x07': No such file or directory"},
      // A C1 control: an 8-bit terminal's CSI, alone and spelled in UTF-8.
      {{"gone\x9B"
        "2J"},
       "'gone\\x9B2J': No such file or directory"},
      {{"gone\xC2\x9B"
        "2J"},
       "'gone\\xC2\\x9B2J': No such file or directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.paths.back());
    const ProcessResult o = Run(QORVIEW_BINARY, row.paths);
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, std::string("qorview: cannot start in ") + row.said + "\n");
    EXPECT_FALSE(WasPoweredOn());
  }
}

}  // namespace
