// The terminal host's pictures in real terminals on an Xvfb display of the test's own, looked at
// with XGetImage: xterm started as a VT340 (sixel) and kitty (kitty graphics). The picture area
// must hold the headless capture of the same moment enlarged by a whole number, pixel for pixel
// (for sixel, whose colours are percentages, within 2 in 255): the viewer's menu, a piece in 25
// and in 50 rows, qorgen's title and a form page. Keys are typed with xdotool. Skipped where Xvfb
// or xdotool is missing, where the terminal is not installed, and where kitty does not start (it
// needs OpenGL, which Xvfb has only through Mesa's software renderer).
//
// The programs run on the real clock, so every look waits for the picture to come, with a
// generous deadline.

#include <gtest/gtest.h>

#if QOR_HAVE_X11

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/png_lines.h"
#include "tests/support/scratch.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr std::chrono::seconds kDeadline{90};

struct Terminal {
  const char* name;
  const char* program;
  std::vector<std::string> options;  // before the command it runs
  // Sixel colours are percentages of full intensity: 255/200 off at worst, rounded either way.
  int tolerance;
};

const Terminal kTerminals[] = {
    // 130x36 cells of 6x13, its default font: 780x455 pixels above the last line.
    {"xterm", "xterm", {"-ti", "vt340", "-geometry", "130x36+0+0", "-e"}, 2},
    {"kitty",
     "kitty",
     {"--config", "NONE", "-o", "remember_window_size=no", "-o", "initial_window_width=110c", "-o",
      "initial_window_height=30c"},
     0},
};

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// A process of the test's; killed at the end if it still runs. `keep_fd` stays open in it.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& settings,
          const fs::path& directory, int keep_fd = -1) {
    pid_ = fork();
    if (pid_ != 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (chdir(directory.c_str()) != 0) _exit(120);
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keep_fd) close(fd);
    }
    for (const std::string& s : settings) putenv(strdup(s.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(122);
  }
  ~Process() {
    if (pid_ > 0 && !exit_code_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  std::optional<int> Wait(milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!exit_code_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return exit_code_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
};

// The picture the headless host shows at snapshot `snapshot` ("" for the last one taken) of
// `program` with `keys`.
pc::Image Captured(const std::string& program, const fs::path& directory, const std::string& keys,
                   std::string snapshot, const fs::path& scratch) {
  fs::create_directories(scratch);
  qor_test::HeadlessRequest request;
  request.process.program = program;
  request.process.directory = directory;
  request.keys = keys;
  request.keys_file = scratch / "keys";
  request.capture = scratch / "capture";
  const qor_test::HeadlessResult run = qor_test::RunHeadless(request);
  if (snapshot.empty()) {
    const std::size_t taken = run.capture.NumberedSnapshots().size();
    if (taken == 0) return {};
    char name[24];  // room for any count, as the sanitizer build's checks want
    std::snprintf(name, sizeof name, "%04zu", taken);
    snapshot = name;
  }
  return qor_test::ReadPng(request.capture / (snapshot + ".png"));
}

pc::Image Enlarged(const pc::Image& in, int scale) {
  pc::Image out{in.width * scale, in.height * scale, {}};
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        out.rgb[(y * out.width + x) * 3 + c] = in.rgb[((y / scale) * in.width + x / scale) * 3 + c];
      }
    }
  }
  return out;
}

class RealTerminalPictures : public testing::TestWithParam<Terminal> {
 protected:
  void SetUp() override {
    const auto xvfb = FindProgram("Xvfb");
    terminal_program_ = FindProgram(GetParam().program).value_or("");
    xdotool_ = FindProgram("xdotool").value_or("");
    if (!xvfb || xdotool_.empty()) GTEST_SKIP() << "needs Xvfb and xdotool";
    if (terminal_program_.empty()) GTEST_SKIP() << GetParam().name << " is not installed";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{*xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 "1280x1024x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, scratch_.path(), fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display_name_ = ":" + number;
    display_ = XOpenDisplay(display_name_.c_str());
    ASSERT_NE(display_, nullptr);
  }
  void TearDown() override {
    terminal_.reset();
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // The terminal running `program` in the terminal host in `directory`.
  void StartTerminal(const std::string& program, const fs::path& directory) {
    std::vector<std::string> argv{terminal_program_};
    argv.insert(argv.end(), GetParam().options.begin(), GetParam().options.end());
    for (const char* word : {"/usr/bin/env", "-u", "DISPLAY", "QOR_HOST=terminal"}) {
      argv.push_back(word);
    }
    argv.push_back(program);
    terminal_ = std::make_unique<Process>(
        argv, std::vector<std::string>{"DISPLAY=" + display_name_}, directory);
  }

  // Where `picture`, enlarged by a whole number, is on the screen, waiting for it to be shown;
  // the scale last. A terminal that has gone before it came skips the test.
  struct Found {
    int x = 0, y = 0, scale = 0;
    bool operator==(const Found&) const = default;
  };
  std::optional<Found> WaitForPicture(const pc::Image& picture) {
    std::vector<pc::Image> enlarged;
    for (int scale = 1; scale <= 3; ++scale) enlarged.push_back(Enlarged(picture, scale));
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < end) {
      for (int scale = 1; scale <= 3; ++scale) {
        if (auto at = Find(enlarged[scale - 1])) return Found{at->first, at->second, scale};
      }
      if (terminal_->Wait(milliseconds(50))) {
        is_terminal_gone_ = true;
        return std::nullopt;
      }
    }
    return std::nullopt;
  }
  bool is_terminal_gone_ = false;

  void Press(const std::vector<std::string>& keys) {
    // Without a window manager the keyboard follows the pointer: over xterm it goes.
    std::vector<std::string> argv{xdotool_, "mousemove", "200", "200", "key", "--delay", "100"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    Process typing(argv, {"DISPLAY=" + display_name_}, scratch_.path());
    EXPECT_EQ(typing.Wait(kDeadline), 0);
  }

  qor_test::ScratchDirectory scratch_{"qor-xterm"};

 private:
  // Where the screen holds `picture`, looked for near the top-left corner where xterm is.
  std::optional<std::pair<int, int>> Find(const pc::Image& picture) {
    const int margin = 200;
    const int screen_width = DisplayWidth(display_, DefaultScreen(display_));
    const int screen_height = DisplayHeight(display_, DefaultScreen(display_));
    if (picture.width > screen_width || picture.height > screen_height) return std::nullopt;
    const int width = std::min(picture.width + margin, screen_width);
    const int height = std::min(picture.height + margin, screen_height);
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    auto pixel = [&](int x, int y, int c) {
      const unsigned long value = XGetPixel(image, x, y);
      return static_cast<int>((value >> (16 - 8 * c)) & 0xFF);
    };
    auto matches = [&](int left, int top, int y) {
      for (int x = 0; x < picture.width; ++x) {
        for (int c = 0; c < 3; ++c) {
          if (std::abs(pixel(left + x, top + y, c) - picture.rgb[(y * picture.width + x) * 3 + c]) >
              GetParam().tolerance) {
            return false;
          }
        }
      }
      return true;
    };
    std::optional<std::pair<int, int>> found;
    for (int top = 0; top + picture.height <= height && !found; ++top) {
      for (int left = 0; left + picture.width <= width && !found; ++left) {
        if (!matches(left, top, 0)) continue;
        bool all = true;
        for (int y = 1; y < picture.height && all; ++y) all = matches(left, top, y);
        if (all) found = std::pair{left, top};
      }
    }
    XDestroyImage(image);
    return found;
  }

  std::string terminal_program_, xdotool_;
  std::unique_ptr<Process> xvfb_;
  std::unique_ptr<Process> terminal_;
  std::string display_name_;
  Display* display_ = nullptr;
};

TEST_P(RealTerminalPictures, TheViewersMenuAndPiecesIn25And50Rows) {
  const pc::Image menu =
      Captured(QORVIEW_BINARY, QOR_DEMO_DIR, "{Esc}", "0001", scratch_.path() / "menu");
  const pc::Image piece25 =
      Captured(QORVIEW_BINARY, QOR_DEMO_DIR, "{Down}{Enter}", "", scratch_.path() / "piece25");
  const pc::Image piece50 = Captured(QORVIEW_BINARY, QOR_DEMO_DIR, "{Down}{Enter}{Esc}m{Enter}", "",
                                     scratch_.path() / "piece50");
  ASSERT_EQ(menu.width, 720);
  ASSERT_EQ(piece25.width, 720);
  ASSERT_EQ(piece50.width, 720);
  StartTerminal(QORVIEW_BINARY, QOR_DEMO_DIR);
  const auto at = WaitForPicture(menu);
  if (is_terminal_gone_) GTEST_SKIP() << GetParam().name << " did not start here";
  ASSERT_TRUE(at) << "the menu never showed";
  Press({"Down", "Return"});
  EXPECT_EQ(WaitForPicture(piece25), at) << "the piece in 25 rows";
  Press({"Escape", "m", "Return"});
  EXPECT_EQ(WaitForPicture(piece50), at) << "the piece in 50 rows";
}

TEST_P(RealTerminalPictures, QorgensTitleAndAFormPage) {
  const fs::path work = scratch_.path() / "work";
  fs::create_directories(work);
  // The title is held for two seconds before the menu comes.
  const pc::Image title = Captured(QORGEN_BINARY, work, "", "0002", scratch_.path() / "title");
  const pc::Image form = Captured(QORGEN_BINARY, work, "{Enter}", "", scratch_.path() / "form");
  ASSERT_EQ(title.width, 320);
  ASSERT_EQ(form.width, 320);
  const pc::Image menu = Captured(QORGEN_BINARY, work, "", "0003", scratch_.path() / "menu");
  StartTerminal(QORGEN_BINARY, work);
  const auto at = WaitForPicture(title);
  if (is_terminal_gone_) GTEST_SKIP() << GetParam().name << " did not start here";
  ASSERT_TRUE(at) << "the title never showed";
  // At least twice its size: xterm's 780x455 pixels above the last line hold it twice.
  EXPECT_GE(at->scale, 2);
  ASSERT_EQ(WaitForPicture(menu), at) << "the menu";
  Press({"Return"});
  EXPECT_EQ(WaitForPicture(form), at) << "the form page";
}

INSTANTIATE_TEST_SUITE_P(Terminals, RealTerminalPictures, testing::ValuesIn(kTerminals),
                         [](const testing::TestParamInfo<Terminal>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace

#else

TEST(RealTerminalPictures, NeedsXlib) {
  GTEST_SKIP() << "built without Xlib";
}

#endif
