#include "hosts/terminal/terminal_rescue.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

namespace pc {

namespace {

// Every signal whose default action ends the process, but for SIGTERM, SIGHUP and SIGINT (the
// host ends the program as Ctrl-Break does) and SIGPIPE (ignored: a failed write is handled
// where it happens). The real-time signals are added at run time.
constexpr std::array kFatalSignals = {SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                      SIGUSR1, SIGSEGV,   SIGUSR2, SIGALRM, SIGSTKFLT, SIGXCPU,
                                      SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,    SIGSYS};

constexpr int kSignalCount = 65;  // signal numbers 1 to 64 on Linux
constexpr std::size_t kLeaveBytes = 512;

volatile std::sig_atomic_t g_is_armed = 0;
int g_tty_fd = -1;
termios g_modes{};
std::array<char, kLeaveBytes> g_leave{};
std::size_t g_leave_size = 0;
std::array<struct sigaction, kSignalCount> g_previous{};
std::array<bool, kSignalCount> g_is_ours{};

void PutTerminalBack() {
  if (g_is_armed == 0) return;
  g_is_armed = 0;
  std::size_t done = 0;
  while (done < g_leave_size) {
    const ssize_t n = write(g_tty_fd, g_leave.data() + done, g_leave_size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(g_tty_fd, TCSADRAIN, &g_modes);
}

extern "C" void OnFatalSignal(int signal_number, siginfo_t* info, void* context) {
  PutTerminalBack();
  // The signal takes its course: whoever handled it before us, else its default action, raised
  // again to be delivered as soon as this handler returns.
  const struct sigaction before = g_previous[static_cast<std::size_t>(signal_number)];
  sigaction(signal_number, &before, nullptr);
  if ((before.sa_flags & SA_SIGINFO) != 0) {
    if (before.sa_sigaction != nullptr) before.sa_sigaction(signal_number, info, context);
    return;
  }
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(signal_number);
    return;
  }
  raise(signal_number);
}

void Install(int signal_number) {
  if (signal_number <= 0 || signal_number >= kSignalCount) return;
  const auto at = static_cast<std::size_t>(signal_number);
  struct sigaction before {};
  if (sigaction(signal_number, nullptr, &before) != 0) return;
  if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
  if (sigaction(signal_number, &action, &g_previous[at]) == 0) g_is_ours[at] = true;
}

}  // namespace

void ArmTerminalRescue(int tty_fd, const termios& modes, std::string_view leave) {
  DisarmTerminalRescue();
  g_tty_fd = tty_fd;
  g_modes = modes;
  g_leave_size = std::min(leave.size(), g_leave.size());
  std::copy_n(leave.begin(), g_leave_size, g_leave.begin());
  g_is_armed = 1;
  for (int signal_number : kFatalSignals) Install(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    Install(signal_number);
  }
}

void DisarmTerminalRescue() {
  g_is_armed = 0;
  for (std::size_t at = 0; at < g_is_ours.size(); ++at) {
    if (!g_is_ours[at]) continue;
    sigaction(static_cast<int>(at), &g_previous[at], nullptr);
    g_is_ours[at] = false;
  }
}

}  // namespace pc
