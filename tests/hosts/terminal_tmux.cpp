// The tmux terminal the viewer's end-to-end runs use (terminal_tmux.h).

#include "tests/hosts/terminal_tmux.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace terminal_test {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace

std::optional<std::string> RunTool(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string output;
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
      output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  return output;
}

bool IsTmuxAvailable() {
  return RunTool({"tmux", "-V"}).has_value();
}

TmuxTerminal::TmuxTerminal(int columns, int lines, const std::filesystem::path& directory,
                           const std::vector<std::string>& environment, std::string term) {
  // The server's socket lives in the scratch directory, which goes when the test is done.
  socket_ = (directory / ".tmux.socket").string();
  // The server's own settings: no status line, so the window is all pane, and the terminal type
  // the programs in it see.
  const std::filesystem::path config = directory / ".tmux.conf";
  std::ofstream(config) << "set -g status off\n"
                        << "set -g default-terminal " << term << "\n"
                        << "set -g history-limit 0\n";
  std::vector<std::string> args = {
      "-f", config.string(),         "new-session", "-d",
      "-x", std::to_string(columns), "-y",          std::to_string(lines),
      "-c", directory.string()};
  for (const std::string& setting : environment) {
    args.push_back("-e");
    args.push_back(setting);
  }
  // A plain prompt, and no history file left behind.
  args.push_back("exec env 'PS1=$ ' HISTFILE= bash --norc --noprofile -i");
  std::vector<std::string> argv = {"tmux", "-S", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  is_running_ =
      RunTool(argv).has_value() && WaitFor([](const auto& screen) { return Shows(screen, "$"); });
}

TmuxTerminal::~TmuxTerminal() {
  RunTool({"tmux", "-S", socket_, "kill-server"});
}

std::vector<std::string> TmuxTerminal::Tmux(std::vector<std::string> args) const {
  std::vector<std::string> argv = {"tmux", "-S", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  auto out = RunTool(argv);
  return out ? SplitLines(*out) : std::vector<std::string>{};
}

void TmuxTerminal::Type(std::string_view text) {
  Tmux({"send-keys", "-l", std::string(text)});
}

void TmuxTerminal::Press(std::string_view key) {
  Tmux({"send-keys", std::string(key)});
}

void TmuxTerminal::Resize(int columns, int lines) {
  Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(lines)});
}

std::vector<std::string> TmuxTerminal::Screen(bool colours) {
  std::vector<std::string> args = {"capture-pane", "-p"};
  if (colours) args.push_back("-e");
  return Tmux(args);
}

bool TmuxTerminal::WaitFor(const std::function<bool(const std::vector<std::string>&)>& is_ready,
                           std::chrono::milliseconds timeout, bool colours) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (is_ready(Screen(colours))) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::optional<int> TmuxTerminal::ChildProcess(std::string_view name,
                                              std::chrono::milliseconds timeout) {
  const auto shell = Tmux({"display-message", "-p", "#{pane_pid}"});
  if (shell.empty()) return std::nullopt;
  const std::string parent = shell[0];
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
      const std::string pid = entry.path().filename().string();
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      // pid (comm) state ppid ...
      const auto open = line.find('('), close = line.rfind(')');
      if (open == std::string::npos || close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      std::string state, ppid;
      rest >> state >> ppid;
      if (ppid == parent && line.substr(open + 1, close - open - 1) == name) return std::stoi(pid);
    }
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string TmuxTerminal::Format(std::string_view format) {
  const auto out = Tmux({"display-message", "-p", std::string(format)});
  return out.empty() ? std::string() : out[0];
}

bool Shows(const std::vector<std::string>& screen, std::string_view text) {
  for (const std::string& line : screen) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

std::optional<ProcessTimes> ReadProcessTimes(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Fields after the name: state (3), ppid (4) ... utime (14), stime (15).
  std::istringstream rest(line.substr(close + 2));
  std::vector<std::string> fields;
  std::string field;
  while (rest >> field) fields.push_back(field);
  if (fields.size() < 13) return std::nullopt;
  ProcessTimes times;
  times.state = fields[0].empty() ? '?' : fields[0][0];
  times.cpu_ticks = std::stoll(fields[11]) + std::stoll(fields[12]);
  return times;
}

}  // namespace terminal_test
