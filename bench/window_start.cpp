// The window's start: how long the viewer takes from being started to its first frame of the
// menu, and how much memory it takes at most, on a virtual X display of its own (Xvfb), over the
// demo pack. Each run starts qorview with the present probe preloaded (present_probe.cpp), reads
// the probe's figure, then ends the viewer with SIGTERM and reads its peak memory. The peak
// includes the probe's own reading of each frame, so it is an upper bound. Paths after the runs
// are handed to the viewer, as a user names a folder, a pack or files: the same figures over
// them.
//
//   window_start [RUNS [PATH...]]   (7 runs by default, over the demo pack)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kDeadlineMs = 60'000;
constexpr const char* kProbePath = QOR_PROBE_PATH;

long long NowNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// One line from `fd`, waiting at most kDeadlineMs for it.
std::optional<std::string> ReadLine(int fd) {
  std::string line;
  long long end = NowNanoseconds() + kDeadlineMs * 1'000'000LL;
  while (line.find('\n') == std::string::npos) {
    int left = static_cast<int>((end - NowNanoseconds()) / 1'000'000);
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) return std::nullopt;
    char buffer[64];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  return line.substr(0, line.find('\n'));
}

// The environment without anything that would steer the host or the display.
std::vector<std::string> CleanEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string s = *e;
    if (s.starts_with("QOR_") || s.starts_with("SDL_") || s.starts_with("DISPLAY=") ||
        s.starts_with("LD_PRELOAD=")) {
      continue;
    }
    env.push_back(s);
  }
  return env;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env_strings,
            const char* directory) {
  std::vector<char*> argv, env;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env_strings) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (directory != nullptr) posix_spawn_file_actions_addchdir_np(&actions, directory);
  pid_t pid = -1;
  int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  return err == 0 ? pid : -1;
}

struct Display {
  pid_t server = -1;
  std::string name;
};

// A virtual display of our own: Xvfb tells its number through a pipe once it accepts clients.
std::optional<Display> StartDisplay() {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  Display d;
  d.server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp"},
                   CleanEnvironment(), nullptr);
  close(fds[1]);
  std::optional<std::string> number = d.server > 0 ? ReadLine(fds[0]) : std::nullopt;
  close(fds[0]);
  if (!number) {
    if (d.server > 0) kill(d.server, SIGTERM);
    return std::nullopt;
  }
  d.name = ":" + *number;
  return d;
}

struct Run {
  double first_menu_ms = 0;
  long peak_kb = 0;
};

std::optional<Run> StartViewer(const Display& display, const std::vector<std::string>& paths) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> env = CleanEnvironment();
  env.push_back("DISPLAY=" + display.name);
  env.push_back("QOR_HOST=window");
  env.emplace_back("LD_PRELOAD=").append(kProbePath);
  env.push_back("QOR_PROBE_FD=" + std::to_string(fds[1]));
  env.push_back("QOR_PROBE_T0=" + std::to_string(NowNanoseconds()));
  std::vector<std::string> args = {QORVIEW_PATH};
  if (!paths.empty()) args.emplace_back("--");
  args.insert(args.end(), paths.begin(), paths.end());
  pid_t pid = Spawn(args, env, QOR_DEMO_DIR);
  close(fds[1]);
  if (pid <= 0) {
    close(fds[0]);
    return std::nullopt;
  }
  std::optional<std::string> figure = ReadLine(fds[0]);
  close(fds[0]);
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!figure) return std::nullopt;
  return Run{std::atof(figure->c_str()), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  if (runs < 1) {
    std::fprintf(stderr, "usage: window_start [RUNS [PATH...]]\n");
    return 2;
  }
  std::vector<std::string> paths;
  for (int i = 2; i < argc; ++i) paths.push_back(std::filesystem::absolute(argv[i]).string());
  std::optional<Display> display = StartDisplay();
  if (!display) {
    std::fprintf(stderr, "window_start: Xvfb did not start\n");
    return 1;
  }
  std::vector<Run> results;
  for (int i = 0; i < runs; ++i) {
    std::optional<Run> run = StartViewer(*display, paths);
    if (!run) {
      std::fprintf(stderr, "window_start: run %d showed no menu within %d s\n", i + 1,
                   kDeadlineMs / 1000);
      kill(display->server, SIGTERM);
      waitpid(display->server, nullptr, 0);
      return 1;
    }
    std::printf("run %d: first frame of the menu %.1f ms, peak memory %.1f MB\n", i + 1,
                run->first_menu_ms, static_cast<double>(run->peak_kb) * 1024 / 1e6);
    results.push_back(*run);
  }
  kill(display->server, SIGTERM);
  waitpid(display->server, nullptr, 0);

  std::vector<double> times;
  long peak = 0;
  for (const Run& r : results) {
    times.push_back(r.first_menu_ms);
    peak = std::max(peak, r.peak_kb);
  }
  std::sort(times.begin(), times.end());
  double load[3] = {0, 0, 0};
  int got = getloadavg(load, 3);
  std::printf("\nFigures (load average %.2f %.2f %.2f on %ld processors, %d runs):\n",
              got > 0 ? load[0] : 0.0, got > 1 ? load[1] : 0.0, got > 2 ? load[2] : 0.0,
              sysconf(_SC_NPROCESSORS_ONLN), runs);
  std::printf(
      "  start to the first frame of the menu  %.1f / %.1f / %.1f ms (min / median / max)"
      "   goal <= 120 ms\n",
      times.front(), times[times.size() / 2], times.back());
  std::printf("  peak memory                           %.1f MB   goal <= 30 MB\n",
              static_cast<double>(peak) * 1024 / 1e6);
  return 0;
}
