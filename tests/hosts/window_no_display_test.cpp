// A display that is set but answers nobody: SDL's invisible drivers are refused unless asked for,
// and the programs end at once with a message instead of waiting for keys in a window nobody can
// see.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/video_driver.h"
#include "tests/hosts/unused_display.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

TEST(VideoDriver, OnlyADriverThatShowsNothingAndWasNotAskedForIsRefused) {
  struct Row {
    const char* driver;
    const char* asked;  // SDL_VIDEODRIVER
    bool is_refused;
  };
  const Row rows[] = {
      {"x11", "", false},
      {"wayland", "", false},
      {"KMSDRM", "", false},
      {"offscreen", "", true},
      {"dummy", "", true},
      {"offscreen", "x11", true},
      {"offscreen", "offscreen", false},
      {"dummy", "DUMMY", false},
      {"dummy", "x11, dummy", false},
      {"offscreen", "x11,dummy", true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsUnaskedInvisibleDriver(row.driver, row.asked), row.is_refused)
        << row.driver << " with SDL_VIDEODRIVER='" << row.asked << "'";
  }
}

TEST(VideoDriver, OnlyTheDriversOfTheDisplaysNamedAreTried) {
  struct Row {
    const char* display;
    const char* wayland_display;
    const char* runtime_dir;
    const char* asked;
    std::string expected;
  };
  const Row rows[] = {
      {":0", nullptr, "/run/user/1000", "", "x11"},
      {":0", "wayland-0", "/run/user/1000", "", "wayland,x11"},
      {nullptr, "wayland-0", "/run/user/1000", "", "wayland"},
      // A socket name without the directory it lives in cannot be found.
      {":0", "wayland-0", nullptr, "", "x11"},
      {nullptr, "wayland-0", "", "", ""},
      {nullptr, "/tmp/my-wayland", nullptr, "", "wayland"},
      {"", "", "/run/user/1000", "", ""},
      {nullptr, nullptr, nullptr, "", ""},
      // The user's own choice stands.
      {":0", "wayland-0", "/run/user/1000", "kmsdrm", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DriversToTry(row.display, row.wayland_display, row.runtime_dir, row.asked),
              row.expected)
        << (row.display ? row.display : "-") << " "
        << (row.wayland_display ? row.wayland_display : "-");
  }
}

TEST(VideoDriver, TheMessageSaysWhereTheWindowWasLookedFor) {
  EXPECT_EQ(NoWindowMessage(":93", nullptr),
            "cannot open a window on DISPLAY=:93: no display server answers there");
  EXPECT_EQ(NoWindowMessage("", "wayland-7"),
            "cannot open a window on WAYLAND_DISPLAY=wayland-7: no display server answers there");
  EXPECT_EQ(NoWindowMessage(":93", "wayland-7"),
            "cannot open a window on DISPLAY=:93 or WAYLAND_DISPLAY=wayland-7: no display server "
            "answers there");
  EXPECT_NE(NoWindowMessage(nullptr, nullptr).find("no display is set"), std::string::npos);
}

struct Ended {
  std::optional<int> exit_code;  // nothing: still running after the deadline, then killed
  std::string errors;
};

// Runs `binary` without a terminal, its standard error into a file, and waits for its end.
Ended RunWithoutTerminal(const char* binary, const std::vector<std::string>& settings) {
  const fs::path dir = fs::temp_directory_path() / ("qor-no-display-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "CONFIG.DAT", std::ios::binary) << "A.ANS x\r\n\r\n";
  const fs::path err = dir / "stderr.txt";
  const pid_t child = fork();
  if (child == 0) {
    // No controlling terminal, so the viewer has none to fall back to.
    setsid();
    if (chdir(dir.c_str()) != 0) _exit(120);
    if (freopen(err.c_str(), "w", stderr) == nullptr ||
        freopen("/dev/null", "w", stdout) == nullptr)
      _exit(121);
    unsetenv("QOR_HOST");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // As in a session whose login made no runtime directory.
    unsetenv("XDG_RUNTIME_DIR");
    for (const std::string& s : settings) putenv(const_cast<char*>(s.c_str()));
    execl(binary, binary, static_cast<char*>(nullptr));
    _exit(122);
  }
  Ended ended;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, &status, WNOHANG) == child) {
      ended.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!ended.exit_code) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  ended.errors = text.str();
  fs::remove_all(dir);
  return ended;
}

TEST(VideoDriver, ADisplayNobodyAnswersEndsTheProgramsWithAMessage) {
  const std::string display = host_test::UnusedDisplay();
  struct Row {
    const char* program;
    const char* binary;
    const char* host;  // QOR_HOST, or "" to let the program choose
    bool has_wayland;  // WAYLAND_DISPLAY names a socket too
  };
  const Row rows[] = {
#ifdef QORGEN_BINARY
      {"qorgen", QORGEN_BINARY, "", false},
      {"qorgen", QORGEN_BINARY, "", true},
#endif
#ifdef QORVIEW_BINARY
      {"qorview", QORVIEW_BINARY, "window", false},
      // Its own choice: the window, then the terminal, and there is none.
      {"qorview", QORVIEW_BINARY, "", false},
      {"qorview", QORVIEW_BINARY, "", true},
#endif
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.program) + " with QOR_HOST='" + row.host + "'");
    std::vector<std::string> settings = {"DISPLAY=" + display};
    if (*row.host != '\0') settings.push_back(std::string("QOR_HOST=") + row.host);
    std::string where = "DISPLAY=" + display;
    if (row.has_wayland) {
      settings.push_back("WAYLAND_DISPLAY=qor-unused-wayland");
      where += " or WAYLAND_DISPLAY=qor-unused-wayland";
    }
    const Ended ended = RunWithoutTerminal(row.binary, settings);
    ASSERT_TRUE(ended.exit_code.has_value()) << "still waiting after a minute";
    EXPECT_EQ(*ended.exit_code, 1);
    EXPECT_EQ(ended.errors.find(std::string(row.program) + ": cannot open a window on " + where +
                                ": no display server answers there"),
              0u)
        << ended.errors;
    // That one line, and nothing from the libraries under the window.
    EXPECT_EQ(std::count(ended.errors.begin(), ended.errors.end(), '\n'), 1) << ended.errors;
  }
}

}  // namespace
}  // namespace pc
