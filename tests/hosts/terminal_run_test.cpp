// The real viewer in a real terminal (tmux), over a small catalogue in a scratch directory: the
// menu drawn with the right characters and colours at each colour depth, displays and the menu
// back, the version line at the shell prompt, the terminal's mode after every way out, a
// terminal one line too short, and Ctrl-Z. The viewer is started without a display setting, so
// it picks the terminal host by itself.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pc/cp437.h"
#include "qorview/menu_screen.h"
#include "tests/hosts/terminal_tmux.h"
#include "tests/hosts/unused_display.h"
#include "tests/support/files.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

const std::string kPrompt = "[■]Press Any Key to Continue[■]";
const std::string kVersionLine = "QOR View v1.0a";
const std::string kCreditLine = "Art by vantrelis, code by morrow. Keep the colours burning - QOR";

// A CONFIG.DAT line: name in columns 1-18, description to column 59, then the artist.
std::string Entry(std::string name, std::string description, std::string artist) {
  name.resize(18, ' ');
  description.resize(41, ' ');
  return name + description + artist + "\r\n";
}

// The scratch directory: the catalogue, two art files, and scripts that start the viewer and the
// demo program with no display setting and no host chosen.
class Scratch {
 public:
  Scratch() {
    static std::atomic<int> count{0};
    directory_ = fs::temp_directory_path() /
                 ("qor-terminal-" + std::to_string(getpid()) + "-" + std::to_string(count++));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    // The third entry's file is missing.
    Write("CONFIG.DAT", Entry("HELLO.ANS", "A greeting", "someone") +
                            Entry("BOX.ANS", "A box", "other") +
                            Entry("GONE.ANS", "Not there", "nobody") + "\r\n");
    // CP437 glyphs of the control range, 0x7F and 0xFF; colours and blink; and an operating
    // system command that would retitle the real terminal if the file's bytes ever reached it.
    Write("HELLO.ANS",
          "Hello \x1b[1;31mRed\x1b[0m \x01\x02\x04\x7f\xff|\r\n"
          "\x1b[5;33mBlink\x1b[0m\r\n"
          "\x1b]2;RETITLED\x07"
          "after\r\n");
    Write("BOX.ANS", "\xda\xc4\xc4\xbf\r\n\xc0\xc4\xc4\xd9\r\n");
    for (auto [script, binary] :
         {std::pair{"qorview.sh", QORVIEW_BINARY}, {"demo.sh", TERMINAL_DEMO_BINARY}}) {
      Write(script, "#!/bin/sh\nexec env -u DISPLAY -u WAYLAND_DISPLAY -u QOR_HOST '" +
                        std::string(binary) + "'\n");
      fs::permissions(directory_ / script, fs::perms::owner_all);
    }
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(directory_, ec);
  }
  const fs::path& directory() const { return directory_; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(directory_ / name, std::ios::binary) << bytes;
  }
  // The file's text once it is complete (ends in a line end), waiting for it.
  std::string Read(const std::string& name,
                   std::chrono::seconds timeout = std::chrono::seconds(60)) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const std::string s = qor_test::ReadFile(directory_ / name);
      if (!s.empty() && s.back() == '\n') return s;
      if (std::chrono::steady_clock::now() > end) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  void Remove(const std::string& name) const { fs::remove(directory_ / name); }

 private:
  fs::path directory_;
};

// The command line typed at the shell to run `script`: the terminal's mode before and after, the
// exit code.
std::string RunCommand(const std::string& script) {
  return "clear; stty -g > stty.before; ./" + script +
         "; echo \"exit=$?\" > exit.txt; stty -g > stty.after";
}
const std::string kRunViewer = RunCommand("qorview.sh");

const std::vector<std::string> kEnvironment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TMUX="};

bool ShowsMenu(const std::vector<std::string>& screen) {
  return Shows(screen, "FILENAME.EXT") && Shows(screen, "HELLO.ANS") &&
         Shows(screen, "Delay [Off ]");
}

// Starts the viewer at the pane's shell prompt; true once its menu is drawn.
bool StartViewerAtMenu(TmuxTerminal& terminal) {
  terminal.Type(kRunViewer);
  terminal.Press("Enter");
  return terminal.WaitFor(ShowsMenu);
}

// Row `row` (0-based) of the menu screen image as the terminal shows it, trailing blanks dropped.
std::string MenuRow(int row) {
  std::string line;
  for (int column = 0; column < 80; ++column) {
    pc::AppendUtf8(line, pc::Cp437ToUnicode(MenuScreen[(row * 80 + column) * 2]));
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The screen as one text, for a failure's message.
std::string Joined(const std::vector<std::string>& screen) {
  std::string text;
  for (const std::string& line : screen) text += line + "\n";
  return text;
}

// Writes `script` into the scratch directory, runs it at the pane's shell prompt, waits for the
// viewer's menu and leaves it with Esc.
testing::AssertionResult RunScriptThroughMenu(const Scratch& scratch, TmuxTerminal& terminal,
                                              const std::string& script, const std::string& text) {
  scratch.Write(script, text);
  fs::permissions(scratch.directory() / script, fs::perms::owner_all);
  terminal.Type(RunCommand(script));
  terminal.Press("Enter");
  if (!terminal.WaitFor(ShowsMenu)) {
    return testing::AssertionFailure() << "no menu:\n" << Joined(terminal.Screen());
  }
  terminal.Press("Escape");
  return testing::AssertionSuccess();
}

// Starts the viewer again in a pane that has run it before: the last run's files go, and its
// screen, handed back, shows the menu too, so it is cleared first.
testing::AssertionResult RestartViewerAtMenu(const Scratch& scratch, TmuxTerminal& terminal) {
  for (const char* name : {"exit.txt", "stty.before", "stty.after"}) scratch.Remove(name);
  terminal.Type("clear");
  terminal.Press("Enter");
  if (!terminal.WaitFor([](const auto& s) { return !Shows(s, "FILENAME.EXT"); })) {
    return testing::AssertionFailure() << "the last run's menu stays:\n"
                                       << Joined(terminal.Screen());
  }
  if (!StartViewerAtMenu(terminal)) return testing::AssertionFailure() << "no menu";
  return testing::AssertionSuccess();
}

// The terminal's mode after the run is the one it had before, and there was one to compare.
void ExpectModeKept(const Scratch& scratch) {
  const std::string before = scratch.Read("stty.before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(scratch.Read("stty.after"), before);
}

// The run of RunCommand ended with `exit`, the terminal's mode put back.
void ExpectRunEnded(const Scratch& scratch, const std::string& exit) {
  EXPECT_EQ(scratch.Read("exit.txt"), exit);
  ExpectModeKept(scratch);
}

// Line `line` (0-based) of a captured screen, trailing blanks dropped.
std::string Line(const std::vector<std::string>& screen, std::size_t line) {
  std::string text = line < screen.size() ? screen[line] : std::string();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

#define REQUIRE_TMUX()                       \
  if (!IsTmuxAvailable()) {                  \
    GTEST_SKIP() << "tmux is not installed"; \
  }

TEST(TerminalRun, MenuDisplaysAndTheVersionLineAtThePrompt) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  ASSERT_TRUE(StartViewerAtMenu(terminal)) << "no menu";

  // The logo and the rule, character for character as the menu screen holds them.
  std::vector<std::string> screen = terminal.Screen();
  for (int row = 0; row < 9; ++row) EXPECT_EQ(Line(screen, row), MenuRow(row)) << "row " << row + 1;
  EXPECT_EQ(Line(screen, 11).substr(0, 9), "HELLO.ANS");
  EXPECT_EQ(Line(screen, 21), "QOR Viewer v1.0a by morrow & vantrelis of QOR");
  // The red rule in the 256-colour palette's nearest red.
  EXPECT_NE(Line(terminal.Screen(true), 8).find("\x1b[38;5;124m"), std::string::npos);
  // Raw mode: Ctrl-C, Ctrl-Z and Ctrl-S reach the program as keys, nothing is echoed.
  const auto mode = RunTool({"stty", "-a", "-F", terminal.Format("#{pane_tty}")});
  ASSERT_TRUE(mode.has_value());
  std::istringstream words(*mode);
  const std::set<std::string> settings{std::istream_iterator<std::string>(words), {}};
  for (const char* setting : {"-isig", "-icanon", "-ixon", "-echo"}) {
    EXPECT_TRUE(settings.contains(setting)) << setting << " in " << *mode;
  }

  // A display: the glyphs of the control range, colours and blink, and the prompt on row 25.
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, kPrompt); })) << "no display";
  screen = terminal.Screen();
  EXPECT_EQ(Line(screen, 0), "Hello Red ☺☻♦⌂\u00A0|");
  EXPECT_EQ(Line(screen, 1), "Blink");
  EXPECT_EQ(Line(screen, 24).find(kPrompt), 24u);
  const std::vector<std::string> coloured = terminal.Screen(true);
  EXPECT_NE(Line(coloured, 0).find("\x1b[38;5;203mRed"), std::string::npos) << Line(coloured, 0);
  EXPECT_NE(Line(coloured, 1).find("\x1b[5m"), std::string::npos) << Line(coloured, 1);
  EXPECT_NE(terminal.Format("#{pane_title}"), "RETITLED");

  // Any key: the menu back, cell for cell; Down and Enter show the second entry.
  terminal.Press("x");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return ShowsMenu(s) && !Shows(s, "Hello"); }));
  EXPECT_EQ(Line(terminal.Screen(), 0), MenuRow(0));
  terminal.Press("Down");
  terminal.Press("Enter");
  ASSERT_TRUE(
      terminal.WaitFor([](const auto& s) { return Shows(s, "┌──┐") && Shows(s, kPrompt); }));
  EXPECT_EQ(Line(terminal.Screen(), 1), "└──┘");
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor(ShowsMenu));

  // Esc: the version and credit lines stay, the shell's prompt below them.
  terminal.Press("Escape");
  ExpectRunEnded(scratch, "exit=0\n");
  ASSERT_TRUE(
      terminal.WaitFor([](const auto& s) { return Shows(s, kCreditLine) && Shows(s, "$"); }));
  screen = terminal.Screen();
  EXPECT_EQ(Line(screen, 0), kVersionLine);
  EXPECT_EQ(Line(screen, 1), kCreditLine);
  EXPECT_EQ(Line(screen, 2).substr(0, 1), "$");
}

// The private description of a direct-colour tmux for systems without one: RGB colour numbers
// sent as SGR 38;2 and 48;2, everything else tmux's own.
constexpr const char* kDirectDescription =
    "tmux-direct|tmux with direct colour for the terminal host's tests,\n"
    "\tcolors#0x1000000, pairs#0x10000, RGB,\n"
    "\tsetaf=\\E[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,\n"
    "\tsetab=\\E[48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm,\n"
    "\tuse=tmux-256color,\n";

// A pack named on the command line: its description first, a long name under its alias, the
// files shown from the pack as from a folder.
TEST(TerminalRun, TheViewerOverAPackListsAndShowsItsFiles) {
  REQUIRE_TMUX();
  Scratch scratch;
  fs::create_directories(scratch.directory() / "src");
  qor_test::WriteFile(scratch.directory() / "src" / "FILE_ID.DIZ", "A pack of the tests\r\n");
  qor_test::WriteFile(scratch.directory() / "src" / "a long box.ans",
                      "\xda\xc4\xc4\xbf\r\n\xc0\xc4\xc4\xd9\r\n");
  ASSERT_TRUE(RunTool({"sh", "-c",
                       "cd '" + (scratch.directory() / "src").string() +
                           "' && zip -q ../art.zip FILE_ID.DIZ 'a long box.ans'"}));
  scratch.Write("pack.sh", "#!/bin/sh\nexec env -u DISPLAY -u WAYLAND_DISPLAY -u QOR_HOST '" +
                               std::string(QORVIEW_BINARY) + "' art.zip\n");
  fs::permissions(scratch.directory() / "pack.sh", fs::perms::owner_all);
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  terminal.Type(RunCommand("pack.sh"));
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "FILENAME.EXT"); }))
      << Joined(terminal.Screen());
  std::vector<std::string> screen = terminal.Screen();
  EXPECT_EQ(Line(screen, 11), "FILE_ID.DIZ       FILE_ID.DIZ");
  EXPECT_EQ(Line(screen, 12), "ALONGB~1.ANS      a long box.ans");
  terminal.Press("Down");
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "┌──┐") && Shows(s, kPrompt); }))
      << Joined(terminal.Screen());
  EXPECT_EQ(Line(terminal.Screen(), 1), "└──┘");
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "FILENAME.EXT"); }));
  terminal.Press("Escape");
  ExpectRunEnded(scratch, "exit=0\n");
}

TEST(TerminalRun, ColoursAtEachDepthTheTerminalOffers) {
  REQUIRE_TMUX();
  struct Row {
    const char* name;
    const char* term;
    const char* colorterm;
    const char* red_rule;  // the SGR sequence of the red rule on row 9
  };
  const Row rows[] = {
      {"direct colour: the VGA's own red", "tmux-256color", "truecolor", "\x1b[38;2;170;0;0m"},
      {"256 colours: the nearest", "tmux-256color", "", "\x1b[38;5;124m"},
      {"8 colours: ANSI red", "screen", "", "\x1b[31m"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scratch scratch;
    std::vector<std::string> environment = kEnvironment;
    environment.push_back(std::string("COLORTERM=") + row.colorterm);
    if (*row.colorterm != '\0' && !RunTool({"infocmp", "tmux-direct"})) {
      const fs::path terminfo = scratch.directory() / "terminfo";
      scratch.Write("tmux-direct.src", kDirectDescription);
      if (!RunTool({"tic", "-x", "-o", terminfo.string(),
                    (scratch.directory() / "tmux-direct.src").string()})) {
        GTEST_SKIP() << "no tmux-direct description and no tic to make one";
      }
      environment.push_back("TERMINFO=" + terminfo.string());
    }
    TmuxTerminal terminal(80, 51, scratch.directory(), environment, row.term);
    ASSERT_TRUE(terminal.is_running());
    ASSERT_TRUE(StartViewerAtMenu(terminal)) << "no menu";
    const std::string rule = Line(terminal.Screen(true), 8);
    EXPECT_NE(rule.find(row.red_rule), std::string::npos) << rule;
    terminal.Press("Escape");
    EXPECT_EQ(scratch.Read("exit.txt"), "exit=0\n");
  }
}

TEST(TerminalRun, EveryWayOutPutsTheTerminalBackAsItWas) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  struct Way {
    const char* name;
    int signal;                     // sent to the viewer, or 0 for the keys
    std::vector<const char*> keys;  // pressed in the menu
    const char* exit;
    std::vector<const char*> shown;  // on the screen handed back
  };
  const Way ways[] = {
      // Signals and Ctrl-C end the program as a Ctrl-Break: the "^C" line alone, exit 255.
      {"SIGTERM", SIGTERM, {}, "exit=255\n", {"^C"}},
      {"SIGHUP", SIGHUP, {}, "exit=255\n", {"^C"}},
      {"SIGINT", SIGINT, {}, "exit=255\n", {"^C"}},
      {"Ctrl-C", 0, {"C-c"}, "exit=255\n", {"^C"}},
      // The third entry's file is missing: the report on the display's cleared screen, exit code
      // 2, and the plain line that names the file on standard error.
      {"a run-time error",
       0,
       {"Down", "Down", "Enter"},
       "exit=2\n",
       {"Runtime error 002 at ", "'GONE.ANS'"}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(RestartViewerAtMenu(scratch, terminal));
    const auto pid = terminal.ChildProcess("qorview");
    ASSERT_TRUE(pid.has_value());
    if (way.signal != 0) {
      ASSERT_EQ(kill(*pid, way.signal), 0);
    }
    for (const char* key : way.keys) terminal.Press(key);
    ExpectRunEnded(scratch, way.exit);
    EXPECT_TRUE(terminal.WaitFor([&](const std::vector<std::string>& s) {
      return std::all_of(way.shown.begin(), way.shown.end(),
                         [&](const char* text) { return Shows(s, text); });
    })) << Joined(terminal.Screen());
    // The menu the program was showing stays behind: the hand-back is over when the exit code
    // is written.
    EXPECT_FALSE(Shows(terminal.Screen(), "FILENAME.EXT")) << Joined(terminal.Screen());
  }
}

// A fault that ends the program with an exception no one catches: the terminal is put back
// before the run-time library reports it and aborts.
TEST(TerminalRun, AnExceptionThatEscapesTheProgramStillPutsTheTerminalBack) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  terminal.Type(RunCommand("demo.sh"));
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "terminal demo:"); }))
      << "no demo";
  terminal.Press("t");
  ExpectRunEnded(scratch, "exit=134\n");  // SIGABRT
  EXPECT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "a fault in the program"); }));
}

TEST(TerminalRun, ATerminalOneLineShortKeepsThePromptInViewWithAHint) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 24, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  terminal.Type(kRunViewer);
  terminal.Press("Enter");
  const std::string hint = "the screen needs 80x25; Shift/Ctrl+PgUp/PgDn scroll";
  ASSERT_TRUE(
      terminal.WaitFor([&](const auto& s) { return Shows(s, "FILENAME.EXT") && Shows(s, hint); }));
  std::vector<std::string> screen = terminal.Screen();
  ASSERT_EQ(screen.size(), 24u);
  EXPECT_EQ(Line(screen, 0), MenuRow(0));
  EXPECT_EQ(Line(screen, 23), " rows 1-23 of 25; " + hint);

  // The display leaves its prompt on row 25: the rows follow it, rows 3 to 25 above the hint.
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, kPrompt); })) << "no prompt";
  screen = terminal.Screen();
  EXPECT_FALSE(Shows(screen, "Hello"));
  EXPECT_TRUE(Line(screen, 0).ends_with("after")) << screen[0];
  EXPECT_EQ(Line(screen, 22).find(kPrompt), 24u);
  EXPECT_EQ(Line(screen, 23), " rows 3-25 of 25; " + hint);

  // A taller window: the whole screen again, the hint gone.
  terminal.Resize(80, 26);
  ASSERT_TRUE(terminal.WaitFor(
      [](const auto& s) { return Shows(s, "Hello Red") && !Shows(s, "the screen needs"); }));
  screen = terminal.Screen();
  EXPECT_EQ(Line(screen, 24).find(kPrompt), 24u);
  terminal.Press("x");
  ASSERT_TRUE(terminal.WaitFor(ShowsMenu));
  terminal.Press("Escape");
  EXPECT_EQ(scratch.Read("exit.txt"), "exit=0\n");
}

// Whether the pane's terminal is in raw mode: the viewer's host has it, and a Ctrl-C is a key.
bool IsRaw(TmuxTerminal& terminal) {
  const auto mode = RunTool({"stty", "-a", "-F", terminal.Format("#{pane_tty}")});
  if (!mode) return false;
  std::istringstream words(*mode);
  const std::set<std::string> settings{std::istream_iterator<std::string>(words), {}};
  return settings.contains("-isig");
}

TEST(TerminalRun, ACatalogueThatNeverOpensOrNeverEndsStillLetsTheUserOut) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  const fs::path config = scratch.directory() / "CONFIG.DAT";
  struct Way {
    const char* name;
    bool is_pipe;  // CONFIG.DAT a named pipe, else a link to the endless /dev/zero
    int signal;    // sent while the catalogue is read, or 0
    const char* key;
    const char* exit;
    const char* shown;
  };
  const Way ways[] = {
      {"a named pipe: refused at once", true, 0, nullptr, "exit=5\n", "Runtime error 005 at "},
      {"endless, SIGTERM", false, SIGTERM, nullptr, "exit=255\n", "^C"},
      {"endless, SIGHUP", false, SIGHUP, nullptr, "exit=255\n", "^C"},
      {"endless, SIGINT", false, SIGINT, nullptr, "exit=255\n", "^C"},
      {"endless, Ctrl-C", false, 0, "C-c", "exit=255\n", "^C"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    for (const char* name : {"exit.txt", "stty.before", "stty.after", "CONFIG.DAT"}) {
      scratch.Remove(name);
    }
    if (way.is_pipe) {
      ASSERT_EQ(mkfifo(config.c_str(), 0644), 0);
    } else {
      fs::create_symlink("/dev/zero", config);
    }
    terminal.Type("clear; " + kRunViewer);
    terminal.Press("Enter");
    if (!way.is_pipe) {
      const auto pid = terminal.ChildProcess("qorview");
      ASSERT_TRUE(pid.has_value());
      // The host has the terminal before the program starts reading.
      ASSERT_TRUE(terminal.WaitFor([&](const auto&) { return IsRaw(terminal); })) << "not raw";
      if (way.signal != 0) {
        ASSERT_EQ(kill(*pid, way.signal), 0);
      }
      if (way.key != nullptr) terminal.Press(way.key);
    }
    ExpectRunEnded(scratch, way.exit);
    EXPECT_TRUE(terminal.WaitFor([&](const auto& s) { return Shows(s, way.shown); }))
        << Joined(terminal.Screen());
  }
}

TEST(TerminalRun, ADisplayNobodyAnswersLeavesTheViewerInTheTerminal) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  ASSERT_TRUE(RunScriptThroughMenu(scratch, terminal, "unreachable.sh",
                                   "#!/bin/sh\nexec env -u WAYLAND_DISPLAY -u QOR_HOST DISPLAY=" +
                                       host_test::UnusedDisplay() + " '" + QORVIEW_BINARY + "'\n"));
  ExpectRunEnded(scratch, "exit=0\n");
}

TEST(TerminalRun, ASignalTheViewerDoesNotTakePutsTheTerminalBackThenTakesItsCourse) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  struct Way {
    const char* name;
    int signal;
  };
  const Way ways[] = {
      {"SIGQUIT", SIGQUIT}, {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2},
      {"SIGALRM", SIGALRM}, {"SIGABRT", SIGABRT}, {"SIGSEGV", SIGSEGV},
      {"SIGBUS", SIGBUS},   {"SIGFPE", SIGFPE},   {"SIGILL", SIGILL},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(RestartViewerAtMenu(scratch, terminal));
    const auto pid = terminal.ChildProcess("qorview");
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(kill(*pid, way.signal), 0);
    // The shell says the process was ended by the signal; in a sanitizer build the sanitizer's
    // own handler takes the crash signals it watches, reports and exits with 1.
    int status = 128 + way.signal;
#if QOR_SANITIZED
    if (way.signal == SIGSEGV || way.signal == SIGBUS || way.signal == SIGFPE) status = 1;
#endif
    ExpectRunEnded(scratch, "exit=" + std::to_string(status) + "\n");
    // The program's screen is left: the shell's own is back with its prompt, the menu gone.
    EXPECT_TRUE(terminal.WaitFor([](const auto& s) {
      return !Shows(s, "FILENAME.EXT") && Shows(s, "$");
    })) << Joined(terminal.Screen());
  }
}

TEST(TerminalRun, AReaderThatHasGoneIsNoReasonToFail) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  // The screen handed back goes into a pipe whose reader has already ended.
  ASSERT_TRUE(RunScriptThroughMenu(
      scratch, terminal, "piped.sh",
      "#!/bin/bash\n./qorview.sh | true; echo \"exit=${PIPESTATUS[0]}\" > piped.txt\n"));
  EXPECT_EQ(scratch.Read("piped.txt"), "exit=0\n");
  ExpectModeKept(scratch);
}

TEST(TerminalRun, ATerminalThatCannotMoveTheCursorIsRefusedWithAMessage) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment, "dumb");
  ASSERT_TRUE(terminal.is_running());
  terminal.Type(kRunViewer);
  terminal.Press("Enter");
  ExpectRunEnded(scratch, "exit=1\n");
  EXPECT_TRUE(terminal.WaitFor([](const auto& s) {
    return Shows(s, "qorview: the terminal type 'dumb' cannot move the cursor");
  })) << Joined(terminal.Screen());
  EXPECT_FALSE(Shows(terminal.Screen(), "FILENAME.EXT"));
}

TEST(TerminalRun, CtrlZSuspendsAndTheScreenComesBackOnResume) {
  REQUIRE_TMUX();
  Scratch scratch;
  TmuxTerminal terminal(80, 51, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  ASSERT_TRUE(StartViewerAtMenu(terminal)) << "no menu";
  const auto pid = terminal.ChildProcess("qorview");
  ASSERT_TRUE(pid.has_value());

  terminal.Press("C-z");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "Stopped"); })) << "not stopped";
  EXPECT_EQ(ReadProcessTimes(*pid).value_or(ProcessTimes{}).state, 'T');
  // The shell has the terminal in the mode the viewer found it in.
  terminal.Type("stty -g > stty.suspended");
  terminal.Press("Enter");
  EXPECT_EQ(scratch.Read("stty.suspended"), scratch.Read("stty.before"));

  terminal.Type("fg");
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor(ShowsMenu)) << "no menu after resuming";
  EXPECT_EQ(Line(terminal.Screen(), 0), MenuRow(0));
  terminal.Press("Escape");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, kCreditLine); }));
}

TEST(TerminalRun, ShiftPgUpAndTheWheelLookBackThroughTheHistoryAndAKeyReturns) {
  REQUIRE_TMUX();
  Scratch scratch;
  // A piece of 142 numbered rows; at the prompt rows 118 to 142 are on the screen.
  std::string piece;
  for (int r = 1; r <= 142; ++r) {
    char row[16];
    std::snprintf(row, sizeof row, "row %03d", r);
    piece += row;
    if (r < 142) piece += "\r\n";
  }
  scratch.Write("TALL.ANS", piece);
  scratch.Write("CONFIG.DAT", Entry("TALL.ANS", "Tall", "someone") + "\r\n");
  // One line more than the screen: the mark of where the view is goes there.
  TmuxTerminal terminal(80, 26, scratch.directory(), kEnvironment);
  ASSERT_TRUE(terminal.is_running());
  terminal.Type(kRunViewer);
  terminal.Press("Enter");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "TALL.ANS"); })) << "no menu";
  terminal.Press("Enter");
  auto top_is = [](const std::string& text) {
    return [text](const std::vector<std::string>& s) { return Line(s, 0) == text; };
  };
  ASSERT_TRUE(terminal.WaitFor([&](const auto& s) {
    return top_is("row 118")(s) && Shows(s, kPrompt);
  })) << Joined(terminal.Screen());
  // The line below the screen says there is more, and how to see it.
  EXPECT_EQ(Line(terminal.Screen(), 25), " 117 rows above; Shift/Ctrl+PgUp looks back");

  for (int page = 0; page < 5; ++page) terminal.Press("S-PPage");
  EXPECT_TRUE(terminal.WaitFor(top_is("row 001"))) << Joined(terminal.Screen());
  std::vector<std::string> screen = terminal.Screen();
  for (int line = 0; line < 25; ++line) {
    char row[16];
    std::snprintf(row, sizeof row, "row %03d", line + 1);
    EXPECT_EQ(Line(screen, line), row);
  }
  EXPECT_EQ(Line(screen, 25), " looking back, rows 1-25 of 142; Shift/Ctrl+End: live");
  terminal.Press("S-End");
  EXPECT_TRUE(terminal.WaitFor([&](const auto& s) {
    return top_is("row 118")(s) && Line(s, 25).starts_with(" 117 rows above");
  })) << Joined(terminal.Screen());

  // The wheel as the terminal reports it (button 4 pressed at column 1, line 1), three rows a
  // notch: forty notches reach the top.
  for (int notch = 0; notch < 40; ++notch) terminal.Type("\x1b[M`!!");
  EXPECT_TRUE(terminal.WaitFor(top_is("row 001"))) << Joined(terminal.Screen());

  // A key for the viewer: the live screen again, and the viewer takes the key and shows its
  // menu, from which Esc ends it.
  terminal.Press("x");
  EXPECT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "FILENAME.EXT"); }))
      << Joined(terminal.Screen());
  terminal.Press("Escape");
  EXPECT_EQ(scratch.Read("exit.txt"), "exit=0\n");
}

TEST(TerminalRun, TheSettingKeysStepTheModemSpeedFinishADisplayAndSwitchIceColours) {
  REQUIRE_TMUX();
  Scratch scratch;
  // 24 rows of blanks in blink on red: over a minute at 300 bit/s.
  scratch.Write("RED.ANS", "\x1b[5;41m" + std::string(1920, ' '));
  scratch.Write("CONFIG.DAT", Entry("RED.ANS", "Red", "someone") + "\r\n");
  std::vector<std::string> environment = kEnvironment;
  environment.push_back("QOR_BAUD=300");
  // One line more than the screen: the settings show there.
  TmuxTerminal terminal(80, 26, scratch.directory(), environment);
  ASSERT_TRUE(terminal.is_running());
  terminal.Type(kRunViewer);
  terminal.Press("Enter");
  auto mark_is = [](const std::string& mark) {
    return [mark](const std::vector<std::string>& s) { return Line(s, 25) == mark; };
  };
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "RED.ANS"); })) << "no menu";
  EXPECT_TRUE(terminal.WaitFor(mark_is(" 300 bit/s"))) << Joined(terminal.Screen());
  terminal.Press("F9");
  EXPECT_TRUE(terminal.WaitFor(mark_is(" 1200 bit/s"))) << Joined(terminal.Screen());
  terminal.Press("S-F9");
  EXPECT_TRUE(terminal.WaitFor(mark_is(" 300 bit/s"))) << Joined(terminal.Screen());

  // The display creeps in; F8 lets it finish at once.
  terminal.Press("Enter");
  terminal.Press("F8");
  ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, kPrompt); }))
      << Joined(terminal.Screen());
  // The screen's colours as tmux gives them: once, where they begin.
  std::vector<std::string> coloured = terminal.Screen(true);
  EXPECT_NE(Line(coloured, 0).find("\x1b[5m"), std::string::npos) << Line(coloured, 0);
  EXPECT_NE(Line(coloured, 0).find("48;5;124m"), std::string::npos) << Line(coloured, 0);
  // F7: the blink off, the background bright red in the 256-colour palette.
  terminal.Press("F7");
  EXPECT_TRUE(terminal.WaitFor(mark_is(" 300 bit/s, iCE colours"))) << Joined(terminal.Screen());
  EXPECT_TRUE(terminal.WaitFor(
      [](const auto& s) {
        return Line(s, 0).find("48;5;203m") != std::string::npos &&
               Line(s, 0).find("\x1b[5m") == std::string::npos;
      },
      std::chrono::seconds(60), true))
      << Line(terminal.Screen(true), 0);
  // None of the keys reached the viewer, still at its prompt.
  terminal.Press("x");
  EXPECT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "FILENAME.EXT"); }))
      << Joined(terminal.Screen());
  terminal.Press("Escape");
  EXPECT_EQ(scratch.Read("exit.txt"), "exit=0\n");
}

// A terminal shorter than the screen: the look-back keys pan over the rows that do not fit as
// well as over the history, so every row of a tall piece can be seen, its prompt too; the
// status line says which rows are shown. Ctrl with the page keys does what Shift does.
TEST(TerminalRun, ATerminalShorterThanTheScreenPansOverEveryRow) {
  REQUIRE_TMUX();
  struct Way {
    const char* name;
    int columns, lines;
    const char* mode_key;  // pressed at the menu first, or nullptr
    const char* back;
    const char* forward;
    int screen_rows;
  };
  const Way ways[] = {
      {"80x24, 25 rows, Shift", 80, 24, nullptr, "S-PPage", "S-NPage", 25},
      {"80x30, 50 rows, Ctrl", 80, 30, "m", "C-PPage", "C-NPage", 50},
  };
  constexpr int kPieceRows = 142;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Scratch scratch;
    std::string piece;
    for (int r = 1; r <= kPieceRows; ++r) {
      char row[16];
      std::snprintf(row, sizeof row, "row %03d", r);
      piece += row;
      piece += "\r\n";
    }
    scratch.Write("TALL.ANS", piece);
    scratch.Write("CONFIG.DAT", Entry("TALL.ANS", "Tall", "someone") + "\r\n");
    TmuxTerminal terminal(way.columns, way.lines, scratch.directory(), kEnvironment);
    ASSERT_TRUE(terminal.is_running());
    terminal.Type(kRunViewer);
    terminal.Press("Enter");
    ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "TALL.ANS"); }));
    if (way.mode_key != nullptr) {
      terminal.Press(way.mode_key);
      ASSERT_TRUE(terminal.WaitFor([&](const auto& s) { return Shows(s, "Mode [50]"); }))
          << Joined(terminal.Screen());
    }
    terminal.Press("Enter");
    // The live screen follows the cursor down to the prompt.
    ASSERT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, kPrompt); }))
        << Joined(terminal.Screen());
    const int shown = way.lines - 1;
    std::set<std::string> seen;
    bool saw_prompt = false;
    auto collect = [&](const std::vector<std::string>& screen) {
      for (int line = 0; line < shown; ++line) {
        const std::string text = Line(screen, line);
        if (text.starts_with("row ")) seen.insert(text);
        if (text.find(kPrompt) != std::string::npos) saw_prompt = true;
      }
    };
    std::string status = Line(terminal.Screen(), shown);
    ASSERT_TRUE(status.starts_with(" rows ")) << status;
    EXPECT_NE(status.find("the screen needs 80x" + std::to_string(way.screen_rows)),
              std::string::npos)
        << status;
    collect(terminal.Screen());
    // Back a page at a time until the status line says the first row is on top.
    for (int page = 0; page < 20 && !status.starts_with(" rows 1-"); ++page) {
      const std::string before = status;
      terminal.Press(way.back);
      ASSERT_TRUE(terminal.WaitFor([&](const auto& s) { return Line(s, shown) != before; }))
          << Joined(terminal.Screen());
      status = Line(terminal.Screen(), shown);
      collect(terminal.Screen());
    }
    EXPECT_EQ(Line(terminal.Screen(), 0), "row 001") << Joined(terminal.Screen());
    // And forward again to the bottom of the live screen.
    for (int page = 0; page < 20 && !saw_prompt; ++page) {
      const std::string before = status;
      terminal.Press(way.forward);
      ASSERT_TRUE(terminal.WaitFor([&](const auto& s) { return Line(s, shown) != before; }))
          << Joined(terminal.Screen());
      status = Line(terminal.Screen(), shown);
      collect(terminal.Screen());
    }
    EXPECT_TRUE(saw_prompt) << Joined(terminal.Screen());
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kPieceRows));
    // A key for the viewer goes to it from the live screen: the menu, then the end.
    terminal.Press("x");
    EXPECT_TRUE(terminal.WaitFor([](const auto& s) { return Shows(s, "TALL.ANS"); }))
        << Joined(terminal.Screen());
    terminal.Press("Escape");
    EXPECT_EQ(scratch.Read("exit.txt"), "exit=0\n");
  }
}

}  // namespace
}  // namespace terminal_test
