// The processor time the viewer takes while it waits for a key in a terminal, measured by hand:
//   terminal_idle_cpu [SECONDS]
// Starts the viewer in a tmux window over a one-entry catalogue, waits for its menu, and reads
// the viewer's user and system time from /proc before and after SECONDS (default 10) of waiting;
// then the same over a display waiting at its prompt. Prints the figures; asserts nothing.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/hosts/terminal_tmux.h"

namespace fs = std::filesystem;
using terminal_test::ReadProcessTimes;
using terminal_test::Shows;
using terminal_test::TmuxTerminal;

namespace {

// The viewer's processor time over `seconds` of waiting, in seconds; negative if it went away.
double WaitAndMeasure(int pid, int seconds) {
  const auto before = ReadProcessTimes(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const auto after = ReadProcessTimes(pid);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!before || !after) return -1;
  const double cpu = static_cast<double>(after->cpu_ticks - before->cpu_ticks) /
                     static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("  %.2f s of processor time over %.2f s (%.3f%%), %lld clock ticks\n", cpu, wall,
              100.0 * cpu / wall, after->cpu_ticks - before->cpu_ticks);
  return cpu;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  if (!terminal_test::IsTmuxAvailable()) {
    std::fprintf(stderr, "tmux is not installed\n");
    return 1;
  }
  const fs::path directory =
      fs::temp_directory_path() / ("qor-idle-cpu-" + std::to_string(getpid()));
  fs::create_directories(directory);
  std::ofstream(directory / "CONFIG.DAT", std::ios::binary)
      << "ART.ANS           A piece                                  someone\r\n\r\n";
  std::ofstream(directory / "ART.ANS", std::ios::binary) << "\x1b[1;33mA piece of art\x1b[0m\r\n";
  int status = 1;
  {
    TmuxTerminal terminal(80, 51, directory, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TMUX="});
    if (terminal.is_running()) {
      terminal.Type("env -u DISPLAY -u WAYLAND_DISPLAY -u QOR_HOST '" +
                    std::string(QORVIEW_BINARY) + "'");
      terminal.Press("Enter");
      const bool is_menu = terminal.WaitFor([](const auto& s) { return Shows(s, "FILENAME.EXT"); });
      const auto pid = terminal.ChildProcess("qorview");
      if (is_menu && pid) {
        std::printf("qorview (pid %d) waiting for a key in the menu, %d s:\n", *pid, seconds);
        const double menu = WaitAndMeasure(*pid, seconds);
        terminal.Press("Enter");
        terminal.WaitFor([](const auto& s) { return Shows(s, "Press Any Key"); });
        std::printf("waiting at a display's prompt, %d s:\n", seconds);
        const double display = WaitAndMeasure(*pid, seconds);
        terminal.Press("Enter");
        terminal.Press("Escape");
        status = menu >= 0 && display >= 0 ? 0 : 1;
      } else {
        std::fprintf(stderr, "the viewer's menu did not appear\n");
      }
    }
  }
  std::error_code ec;
  fs::remove_all(directory, ec);
  return status;
}
