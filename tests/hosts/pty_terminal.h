#pragma once
// A terminal of the test's own: a program run on a pseudo-terminal whose other end the test holds.
// It answers the questions a terminal is asked at start as the test says (or not at all, as a
// dumb pipe), answers the status request behind every picture, and shows what it was sent on a
// TerminalCanvas. Every wait is for an event, with a generous deadline.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/hosts/terminal_canvas.h"

namespace terminal_test {

struct PtyAnswers {
  bool answers = true;                             // false: nothing is ever answered
  std::string device_attributes = "\x1b[?62;22c";  // the reply to ESC [ c
  bool has_kitty_graphics = false;                 // the kitty query is answered OK
  int cell_width = 10, cell_height = 20;           // the reply to ESC [ 16 t; 0: none
  bool answers_status = true;                      // ESC [ 5 n is answered ESC [ 0 n
  std::size_t bytes_per_second = 0;                // a link this slow; 0: as fast as it goes
};

class PtyTerminal {
 public:
  // Starts `program` with `args` in `directory`, TERM=xterm-256color, no display, the terminal
  // host, and `settings` (NAME=VALUE) besides, on a terminal of `columns` x `lines` cells.
  PtyTerminal(const std::filesystem::path& program, const std::vector<std::string>& args,
              const std::filesystem::path& directory, const std::vector<std::string>& settings,
              int columns, int lines, PtyAnswers answers);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  bool is_running() const { return child_ > 0; }
  void Type(std::string_view bytes);
  // Reads and answers until `is_ready` holds (looked at after every read); false at the deadline.
  bool WaitFor(const std::function<bool()>& is_ready,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Reads until the program ends; its exit code, or nothing at the deadline.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(60));

  const TerminalCanvas& canvas() const { return canvas_; }
  const std::string& output() const { return output_; }
  pid_t pid() const { return child_; }
  // After each read: the output's size then, and when it was, from the start.
  const std::vector<std::pair<std::size_t, std::chrono::microseconds>>& arrivals() const {
    return arrivals_;
  }
  // The time since the start, as arrivals() count it.
  std::chrono::microseconds Elapsed() const;
  // Reads and answers for `duration`, whatever comes.
  void Pump(std::chrono::milliseconds duration);
  // When the first byte came after the start, and when the text `text` first appeared.
  std::optional<std::chrono::milliseconds> FirstSeen(std::string_view text) const;

 private:
  // Reads what is there within `wait`; false when the program's end was seen.
  bool ReadSome(std::chrono::milliseconds wait);
  void Answer();

  PtyAnswers answers_;
  int columns_, lines_;
  int master_ = -1;
  pid_t child_ = -1;
  std::optional<int> exit_code_;
  std::chrono::steady_clock::time_point started_;
  std::string output_;
  std::vector<std::pair<std::size_t, std::chrono::microseconds>> arrivals_;  // output size, time
  std::size_t answered_up_to_ = 0;
  TerminalCanvas canvas_;
};

}  // namespace terminal_test
