// A pseudo-terminal of the test's own that answers as a terminal would (pty_terminal.h).

#include "tests/hosts/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace terminal_test {

namespace {

// The questions answered, as far as they must be read to be told apart.
constexpr std::string_view kDeviceAttributes = "\x1b[c";
// Only the start of the query: its remaining bytes hold no question, so Answer passes over them.
constexpr std::string_view kKittyQuery = "\x1b_Gi=31,";
constexpr std::string_view kCellSize = "\x1b[16t";
constexpr std::string_view kStatus = "\x1b[5n";

}  // namespace

// Cell sizes of 0 leave the size question unanswered, but the canvas still needs a size and takes
// 10 x 20. `canvas_` reads `answers_`, which must therefore stay declared before it.
PtyTerminal::PtyTerminal(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& directory,
                         const std::vector<std::string>& settings, int columns, int lines,
                         PtyAnswers answers)
    : answers_(std::move(answers)),
      columns_(columns),
      lines_(lines),
      started_(std::chrono::steady_clock::now()),
      canvas_(columns, lines, answers_.cell_width > 0 ? answers_.cell_width : 10,
              answers_.cell_height > 0 ? answers_.cell_height : 20) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(lines);
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  const pid_t child = forkpty(&master_, nullptr, nullptr, &size);
  if (child == 0) {
    // _exit, not exit, since the child is a copy of the test process and must not run its exit
    // handlers or flush its buffers. Code 120 means the directory could not be entered, 122 that
    // the program could not be started.
    if (chdir(directory.c_str()) != 0) _exit(120);
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "TMUX", "STY", "COLORTERM", "QOR_TERMINAL_GRAPHICS"}) {
      unsetenv(name);
    }
    setenv("TERM", "xterm-256color", 1);
    setenv("QOR_HOST", "terminal", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // Last, so that a setting can override the variables above. putenv keeps the pointer it is
    // given, hence the copy.
    for (const std::string& setting : settings) putenv(strdup(setting.c_str()));
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(122);
  }
  if (child < 0) {
    master_ = -1;
    return;
  }
  child_ = child;
  // Non-blocking, so that ReadSome can read until nothing is left and Type can notice a full
  // terminal instead of hanging.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
  // Once the exit code is known the process has been reaped and its number may belong to another,
  // so it is not signalled.
  if (child_ > 0 && !exit_code_) {
    kill(child_, SIGKILL);
    int status = 0;
    waitpid(child_, &status, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyTerminal::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      // The terminal takes no more input for now. Reading its output lets a program that is
      // blocked on writing go on and fetch its input; merely retrying could wait for ever.
      ReadSome(std::chrono::milliseconds(10));
      continue;
    }
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtyTerminal::ReadSome(std::chrono::milliseconds wait) {
  if (master_ < 0) return false;
  // A slow link takes no more than its rate allows since the start.
  std::size_t allowed = SIZE_MAX;
  if (answers_.bytes_per_second > 0) {
    // At 1000 bytes per second, 2 seconds after the start with 1500 bytes read, 500 more may be
    // taken.
    const auto taken = static_cast<std::size_t>(
        static_cast<double>(answers_.bytes_per_second) *
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
    allowed = taken > output_.size() ? taken - output_.size() : 0;
    if (allowed == 0) {
      std::this_thread::sleep_for(std::min(wait, std::chrono::milliseconds(5)));
      Answer();
      return !exit_code_;
    }
  }
  pollfd in{master_, POLLIN, 0};
  poll(&in, 1, static_cast<int>(wait.count()));
  char buffer[65536];
  const auto take = [&](ssize_t n) {
    output_.append(buffer, static_cast<std::size_t>(n));
    arrivals_.emplace_back(output_.size(), std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - started_));
    canvas_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  };
  bool is_open = true;
  for (;;) {
    const ssize_t n = read(master_, buffer, std::min(sizeof buffer, allowed));
    if (n > 0 && allowed != SIZE_MAX) allowed -= static_cast<std::size_t>(n);
    if (n > 0) {
      take(n);
      continue;
    }
    // With the allowance used up, read is asked for 0 bytes and returns 0, which ends the loop
    // without counting as the program's end.
    if (n == 0 && allowed == 0) break;
    if (n < 0 && errno == EINTR) continue;
    // EIO: every descriptor of the terminal's other end is closed.
    if (n < 0 && errno != EAGAIN) is_open = false;
    break;
  }
  Answer();
  if (!exit_code_ && child_ > 0) {
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      // A death by signal is told as a shell does: SIGKILL, 9, gives 137.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // What the program wrote between the reads above and its end is still in the terminal;
      // on a link without a rate it arrives now, so its last lines are never lost.
      if (allowed == SIZE_MAX) {
        for (ssize_t n;
             (n = read(master_, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
          if (n > 0) take(n);
        }
      }
    }
  }
  return is_open && !exit_code_;
}

void PtyTerminal::Answer() {
  if (!answers_.answers) {
    answered_up_to_ = output_.size();
    return;
  }
  const std::string_view questions[] = {kDeviceAttributes, kKittyQuery, kCellSize, kStatus};
  std::string reply;
  std::size_t at = answered_up_to_;
  for (; at < output_.size(); ++at) {
    if (output_[at] != '\x1b') continue;
    const std::string_view rest = std::string_view(output_).substr(at);
    bool is_cut = false;
    for (std::string_view question : questions) {
      // Output ending in ESC [ 1 may yet become ESC [ 16 t, so the scan stops at that ESC.
      if (rest.size() < question.size() && question.starts_with(rest)) is_cut = true;
      if (!rest.starts_with(question)) continue;
      if (question == kDeviceAttributes) {
        reply += answers_.device_attributes;
      } else if (question == kKittyQuery) {
        if (answers_.has_kitty_graphics) reply += "\x1b_Gi=31;OK\x1b\\";
      } else if (question == kCellSize) {
        if (answers_.cell_height > 0) {
          reply += "\x1b[6;" + std::to_string(answers_.cell_height) + ";" +
                   std::to_string(answers_.cell_width) + "t";
        }
      } else if (answers_.answers_status) {
        reply += "\x1b[0n";
      }
    }
    // A question cut off at the end is looked at again when the rest of it has come.
    if (is_cut) break;
  }
  // Set before Type, which may call ReadSome and through it Answer again; otherwise the same
  // questions would be answered twice.
  answered_up_to_ = at;
  if (!reply.empty()) Type(reply);
}

// The condition is looked at before the deadline, so one that already holds succeeds even with a
// timeout of 0.
bool PtyTerminal::WaitFor(const std::function<bool()>& is_ready,
                          std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (is_ready()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    if (!ReadSome(std::chrono::milliseconds(20)) && !is_ready()) {
      // The program has ended: what it sent is all there will be.
      return is_ready();
    }
  }
}

std::chrono::microseconds PtyTerminal::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               started_);
}

void PtyTerminal::Pump(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) ReadSome(std::chrono::milliseconds(5));
}

// Reads on while waiting, because a program blocked on a full terminal would never reach its end.
std::optional<int> PtyTerminal::WaitForExit(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!exit_code_ && std::chrono::steady_clock::now() < end) {
    ReadSome(std::chrono::milliseconds(20));
  }
  return exit_code_;
}

// Finds the text, then the first read after which the output held its last byte. Four bytes found
// at offset 10 end at byte 13, so the first recorded size of 14 or more gives the time; text split
// over two reads counts from the second.
std::optional<std::chrono::milliseconds> PtyTerminal::FirstSeen(std::string_view text) const {
  const std::size_t at = output_.find(text);
  if (at == std::string::npos) return std::nullopt;
  for (const auto& [size, time] : arrivals_) {
    if (size > at + text.size() - 1) {
      return std::chrono::duration_cast<std::chrono::milliseconds>(time);
    }
  }
  return std::nullopt;
}

}  // namespace terminal_test
