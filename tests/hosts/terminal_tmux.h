#pragma once
// A terminal to run the real viewer in: a tmux server of its own with one window of a chosen
// size, an interactive shell in it (so that jobs can be stopped and resumed), keys sent to it and
// its screen read back, with or without colours.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminal_test {

// Runs `argv` (looked up on PATH) and returns its standard output, or nothing if it could not be
// run or failed.
std::optional<std::string> RunTool(const std::vector<std::string>& argv);

bool IsTmuxAvailable();

class TmuxTerminal {
 public:
  // `environment` holds NAME=VALUE settings for the shell; TERM is tmux-256color unless `term`
  // says otherwise. The shell starts in `directory`.
  TmuxTerminal(int columns, int lines, const std::filesystem::path& directory,
               const std::vector<std::string>& environment, std::string term = "tmux-256color");
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  bool is_running() const { return is_running_; }

  // Types `text` as it stands.
  void Type(std::string_view text);
  // Presses keys by tmux's names: "Enter", "Escape", "Down", "C-c", "C-z".
  void Press(std::string_view key);
  void Resize(int columns, int lines);

  // The screen, one string per line; with `colours` the lines carry their SGR sequences.
  std::vector<std::string> Screen(bool colours = false);
  // Waits until `is_ready` holds for the screen, looking every 50 ms; false after `timeout`.
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& is_ready,
               std::chrono::milliseconds timeout = std::chrono::seconds(60), bool colours = false);
  // The process id of the shell's child named `name`, waiting for it to appear.
  std::optional<int> ChildProcess(std::string_view name,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // One of tmux's formats for the pane: "#{pane_title}" (as the programs in it set it),
  // "#{pane_tty}" (its terminal device) ...
  std::string Format(std::string_view format);

 private:
  std::vector<std::string> Tmux(std::vector<std::string> args) const;
  std::string socket_;
  bool is_running_ = false;
};

// Whether any line of `screen` contains `text`.
bool Shows(const std::vector<std::string>& screen, std::string_view text);

// A process's state letter and its user + system time in clock ticks, from /proc.
struct ProcessTimes {
  char state = '?';
  long long cpu_ticks = 0;
};
std::optional<ProcessTimes> ReadProcessTimes(int pid);

}  // namespace terminal_test
