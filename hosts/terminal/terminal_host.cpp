// The terminal host: the emulated PC's text screen in the user's terminal through ncursesw, its
// keyboard the terminal's.
//
// The walk from the PC to the terminal and back:
//   opening        the controlling terminal (/dev/tty) is opened for curses, so standard output
//                  stays free for the screen handed back at the end. Where COLORTERM says the
//                  terminal takes RGB colours and a "-direct" description of its family exists,
//                  curses is started with that description (terminal_screen.h). Raw mode: Ctrl-C,
//                  Ctrl-Z and Ctrl-S arrive as keys; the keypad is on; a lone Esc is told from
//                  the start of a key's escape sequence after 25 ms.
//   service points the PC calls its host when it idles (IdleUntil: timed waits, retrace waits),
//                  when it wants a key (SupplyKey), and during DOS character output (a peek,
//                  looked at no more often than every 5 ms). Only there can the screen have
//                  changed or the user need an answer, so only there are keys read and signals
//                  acted on.
//   picture        at most once per emulated retrace (70.086 Hz on the real monotonic clock) the
//                  shown page becomes terminal cells (terminal_screen.h), laid out for the
//                  terminal's size (terminal_layout.h); only the cells that differ from the copy
//                  of what the terminal shows are given to curses, and only a change is refreshed.
//                  The bytes a program sends through DOS output never reach the terminal: they
//                  went through the emulated console driver into screen memory, and only screen
//                  memory is drawn.
//   sleeping       between service points the host sleeps in ppoll() on the terminal and on a
//                  pipe the signal handlers write to, until the deadline or the retrace that owes
//                  a picture; a key read with nothing owed sleeps until a key or a signal comes.
//   keys           what the terminal sends becomes BIOS words (terminal_keys.h) and reaches the
//                  PC at once, so keys typed during a wait are typed ahead, as on a PC. Ctrl-C is
//                  Ctrl-Break. Ctrl-Z (and SIGTSTP) suspends: the terminal is put back, the
//                  process stops, and on its return the screen is drawn anew. A size change
//                  (SIGWINCH) lays the screen out again.
//   looking back   Shift or Ctrl with PgUp/PgDn/Home/End and the mouse wheel (the terminal
//                  reports the wheel once curses asks for mouse events) move a view over the
//                  text history (history_view.h) and, in a terminal shorter than the screen,
//                  over the screen's rows that do not fit (terminal_layout.h); the cells drawn
//                  are then the view's. A status line in reverse says how many rows lie above,
//                  which are shown and which keys show the rest: on the line below the screen,
//                  on the last line of a terminal too small for the screen, or, looking back in
//                  a terminal with no line to spare, over the end of the top line. The first
//                  other key returns to the live screen and goes to the PC.
//   settings       F7, F8, F9 and Shift+F9 change the PC's settings (setting_keys.h); the status
//                  line shows them ("9600 bit/s, iCE colours") on the line below the screen, or for
//                  a few seconds after the key over the end of the top line.
//   leaving        SIGTERM, SIGHUP and SIGINT, or the terminal hanging up, end the program from
//                  inside whatever wait it is in as Ctrl-Break does: "^C", exit code 255.
//                  Any other signal that ends a process (SIGQUIT, SIGABRT, a crash ...) puts the
//                  terminal back from its handler and then takes its course (terminal_rescue.h).
//   the end        Finish puts the terminal back in the mode it was in, then writes to standard
//                  output the text screen the program left, or after a stop or a failure its
//                  console lines alone (screen_echo.h), and after a normal end a line naming
//                  where the file the program created went. An exception that escapes the program
//                  puts the terminal back too, before the run-time library's terminate handler
//                  reports it.

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "hosts/common/history_view.h"
#include "hosts/common/live_host.h"
#include "hosts/common/screen_echo.h"
#include "hosts/common/setting_keys.h"
#include "hosts/run.h"
#include "hosts/terminal/graphics_probe.h"
#include "hosts/terminal/picture_screen.h"
#include "hosts/terminal/terminal_keys.h"
#include "hosts/terminal/terminal_layout.h"
#include "hosts/terminal/terminal_rescue.h"
#include "hosts/terminal/terminal_screen.h"
#include "hosts/terminal/terminfo_check.h"
#include "pc/machine.h"
#include "pc/retrace.h"

namespace pc {

namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
// How long after an Esc byte a key's escape sequence must have gone on; after that it was Esc.
constexpr int kEscDelayMs = 25;
// DOS's keyboard check during output comes with every character; the terminal is looked at no
// more often than this.
constexpr std::uint64_t kPeekIntervalUs = 5'000;
// The key code curses gives the terminal's reply to the status request behind each picture.
constexpr int kStatusReplyKey = KEY_MAX + 1;
// How long a key's change of the settings shows over the top line, when no line is spare.
constexpr std::uint64_t kSettingsNoteUs = 3'000'000;
// The modifiers with which PgUp, PgDn, Home and End look back, as the status line names them.
const std::string kLookBackKeys = "Shift/Ctrl";

// What the signal handlers saw. They only set these and write a byte to the wake pipe, which the
// host's sleep watches, so no signal is missed between a look at the flags and the sleep.
volatile std::sig_atomic_t g_end_signal = 0;  // SIGTERM, SIGHUP or SIGINT
volatile std::sig_atomic_t g_is_suspend_requested = 0;
volatile std::sig_atomic_t g_is_continued = 0;
volatile std::sig_atomic_t g_is_resized = 0;
volatile std::sig_atomic_t g_wake_fd = -1;

extern "C" void OnSignal(int signal_number) {
  const int saved_errno = errno;
  switch (signal_number) {
    case SIGTSTP:
      g_is_suspend_requested = 1;
      break;
    case SIGCONT:
      g_is_continued = 1;
      break;
    case SIGWINCH:
      g_is_resized = 1;
      break;
    default:
      g_end_signal = signal_number;
      break;
  }
  if (g_wake_fd >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t n = write(g_wake_fd, &byte, 1);
  }
  errno = saved_errno;
}

constexpr std::array<int, 6> kHandledSignals = {SIGTERM, SIGHUP,  SIGINT,
                                                SIGTSTP, SIGCONT, SIGWINCH};

// Curses speaks UTF-8 only where the character type locale is UTF-8. The screen handed back at
// the end is UTF-8 whatever the locale, and so is the drawing: a locale of another character set
// (often the plain "C" of a bare login) is replaced by C.UTF-8 for the character type alone.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// The bytes that take the terminal out of the program's screen, as curses' endwin sends them:
// plain attributes, the cursor shown, the keypad and the mouse back to normal, the alternate
// screen left. Worked out while curses is up, for a signal handler to send later.
bool IsCapability(const char* s) {
  return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

// A capability's bytes without its padding ("$<5>"), which only slow terminals need.
void AppendUnpadded(std::string& out, const char* s) {
  for (; *s != '\0'; ++s) {
    if (s[0] == '$' && s[1] == '<') {
      if (const char* end = std::strchr(s, '>'); end != nullptr) {
        s = end;
        continue;
      }
    }
    out.push_back(*s);
  }
}

std::string LeaveSequence() {
  std::string bytes;
  auto put = [&](const char* capability) {
    if (const char* s = tigetstr(capability); IsCapability(s)) AppendUnpadded(bytes, s);
  };
  put("sgr0");
  put("cnorm");
  put("rmkx");
  if (const char* mouse = tigetstr("XM"); IsCapability(mouse)) {
    AppendUnpadded(bytes, tiparm(mouse, 0));
  } else if (IsCapability(tigetstr("kmous"))) {
    bytes += "\x1b[?1000l";
  }
  put("rmcup");
  return bytes;
}

class TerminalHost;
TerminalHost* g_active_host = nullptr;
std::terminate_handler g_previous_terminate = nullptr;

class TerminalHost final : public LiveHost {
 public:
  explicit TerminalHost(const ProgramInfo& info) : LiveHost(kPeekIntervalUs), info_(info) {}
  ~TerminalHost() override { Restore(); }
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  bool Open(std::string& error);
  // Puts the terminal back in the mode it was in and the signals as they were; safe to call more
  // than once and on a host that opened only in part.
  void Restore();

  void Leave() override;
  void AfterHandBack(int exit_code) override { SayWhereTheFileWent(exit_code); }

 private:
  // The terminal description to start curses with: TERM's, or its family's "-direct" one where
  // COLORTERM says the terminal takes RGB colours; false when it cannot draw the screen.
  bool ChooseTerminalType(std::string& name, std::string& error);
  // Curses' modes for the PC's keyboard (raw, no echo, the keypad, the wheel) and its colours.
  void StartCurses();
  void InstallSignalHandlers();
  // Signals, keys, then the picture if a retrace owes one.
  void Service() override;
  void ActOnSignals();
  bool IsInputWaiting();
  void ReadKeys();
  // Sleeps until `t_us`, a key or a signal.
  void Sleep(std::uint64_t t_us) override;
  void Suspend();
  void FollowTerminalSize();
  // Everything is drawn anew at the next look.
  void Invalidate();
  // Draws what changed, at most once per retrace; a look it cannot take yet is owed.
  void Refresh() override;
  std::uint64_t NextOwnWakeUs() const override;
  void Draw();
  void DrawGraphicsNote();
  // Asks the terminal whether it shows pictures, as the setting allows; false when the setting
  // cannot be used.
  bool ChoosePictures(std::string& error);
  // The picture when the terminal shows pictures and the frame fits; false to draw cells.
  bool DrawPicture(const Vga& vga);
  // The mark in reverse beside the screen: the PC's settings (on the line below, or for a while
  // after a key changed them over the end of the top line) and where the view over the history
  // is, when it is not on the live screen; empty when there is nothing to show.
  std::string MarkText(const TerminalLayout& layout) const;
  void DrawMark(const TerminalLayout& layout, const std::string& mark, bool is_full,
                bool is_changed);
  // The look-back keys: the view moves over the history and the rows that do not fit.
  void MoveView(HistoryMove move);
  void ScrollView(int rows);
  // The view moved: everything drawn anew now, the mark too.
  void AfterHistoryMove() override;
  // Any key for the PC returns the view to the live screen first, and the screen's rows to
  // following the cursor.
  void ReturnToLive() override;
  void PutCell(int line, int column, const TerminalCell& cell);
  int PairFor(std::uint32_t foreground, std::uint32_t background);
  // Whether the colour pairs known cover the cells about to be drawn; if not they are forgotten
  // and everything is drawn with new ones.
  bool ArePairsAvailable(const TerminalLayout& layout, bool is_full);

  ProgramInfo info_;
  int tty_fd_ = -1;
  FILE* tty_file_ = nullptr;
  SCREEN* screen_ = nullptr;
  int wake_fds_[2] = {-1, -1};
  bool are_handlers_installed_ = false;
  std::array<struct sigaction, kHandledSignals.size()> previous_handlers_{};
  ColourDepth depth_ = ColourDepth::kMono;

  // The picture: what the terminal shows, and when it was last looked at.
  std::vector<TerminalCell> cells_;
  std::vector<TerminalCell> drawn_;
  TerminalLayout layout_;
  bool is_drawn_ = false;
  bool is_graphics_note_shown_ = false;
  int cursor_visibility_ = -1;  // as given to curs_set, -1 before the first
  int cursor_line_ = -1, cursor_column_ = -1;

  // Colour pairs by (foreground, background); pair 0 is the terminal's own colours.
  std::unordered_map<std::uint64_t, int> pairs_;
  int next_pair_ = 1;

  std::string drawn_mark_;
  // Until when the settings show over the top line after their key, when no line is spare.
  std::uint64_t settings_note_until_us_ = 0;
  int pinned_first_row_ = -1;  // the screen row a pan left on the first line; -1: follow
  LearnedKeys learned_keys_;

  // Set when the terminal shows pictures.
  std::unique_ptr<PictureScreen> pictures_;
};

bool TerminalHost::Open(std::string& error) {
  tty_fd_ = open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty_fd_ < 0) {
    error = "no terminal to draw in (/dev/tty: " + ErrnoText(errno) +
            "); set QOR_HOST=headless to run without one";
    return false;
  }
  std::string name;
  if (!ChooseTerminalType(name, error)) return false;
  if (pipe2(wake_fds_, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = "cannot make the signal pipe: " + ErrnoText(errno);
    return false;
  }
  // The handlers come first, so that curses, seeing them, installs none of its own.
  InstallSignalHandlers();
  tty_file_ = fdopen(tty_fd_, "r+");
  if (tty_file_ == nullptr) {
    error = "cannot use the terminal: " + ErrnoText(errno);
    return false;
  }
  termios shell_modes{};
  const bool has_shell_modes = tcgetattr(tty_fd_, &shell_modes) == 0;
  if (!ChoosePictures(error)) return false;
  screen_ = newterm(name.c_str(), tty_file_, tty_file_);
  if (screen_ == nullptr) {
    error = "curses cannot drive the terminal type '" + name + "'";
    return false;
  }
  set_term(screen_);
  StartCurses();
  // A signal that ends the process without asking the program puts the terminal back too.
  if (has_shell_modes) ArmTerminalRescue(tty_fd_, shell_modes, LeaveSequence());
  g_active_host = this;
  g_previous_terminate = std::set_terminate([] {
    if (g_active_host != nullptr) g_active_host->Restore();
    if (g_previous_terminate != nullptr) g_previous_terminate();
    std::abort();
  });
  return true;
}

bool TerminalHost::ChooseTerminalType(std::string& name, std::string& error) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal's kind is unknown; set TERM, or QOR_HOST=headless";
    return false;
  }
  UseUtf8Locale();
  name = term;
  const char* colorterm = std::getenv("COLORTERM");
  if (std::string direct = DirectColourTerminal(term, colorterm != nullptr ? colorterm : "");
      !direct.empty() && HasTerminfoDescription(direct.c_str(), tty_fd_)) {
    name = direct;
  }
  if (!HasTerminfoDescription(name.c_str(), tty_fd_)) {
    error =
        "the terminal type '" + name + "' has no terminfo description; set TERM to one that has";
    return false;
  }
  if (!CanAddressCursor(name.c_str(), tty_fd_)) {
    error = "the terminal type '" + name +
            "' cannot move the cursor about the screen, which drawing the screen needs; "
            "set TERM to a full-screen terminal, or QOR_HOST=headless";
    return false;
  }
  return true;
}

void TerminalHost::StartCurses() {
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  learned_keys_ = LearnTerminalKeys();
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(kEscDelayMs);
  // The wheel alone: curses reports it as buttons 4 and 5, at once rather than as clicks.
  mousemask(BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
  mouseinterval(0);
  if (pictures_) {
    define_key(TerminalGraphics::kStatusReply.data(), kStatusReplyKey);
    curs_set(0);
    cursor_visibility_ = 0;
  }
  // An update runs to its end even with keys waiting: the copy of the screen counts on it.
  typeahead(-1);
  if (has_colors()) {
    start_color();
    use_default_colors();
    depth_ = DepthForColours(COLORS);
  }
}

bool TerminalHost::ChoosePictures(std::string& error) {
  GraphicsSetting setting = GraphicsSetting::kAuto;
  if (!ReadGraphicsSetting(std::getenv("QOR_TERMINAL_GRAPHICS"), setting, error)) return false;
  GraphicsKind kind = GraphicsKind::kCells;
  TerminalAnswers answers;
  if (setting != GraphicsSetting::kCells) {
    const char* tmux = std::getenv("TMUX");
    const char* screen = std::getenv("STY");
    const bool is_multiplexed =
        (tmux != nullptr && *tmux != '\0') || (screen != nullptr && *screen != '\0');
    answers = AskTerminal(tty_fd_, kAnswerDeadline);
    kind = ChooseGraphics(setting, answers, is_multiplexed);
  }
  if (kind == GraphicsKind::kCells) {
    if (info_.has_terminal_host) return true;
    error = std::string(info_.name) +
            " draws a 256-colour picture, and this terminal shows no pictures (it answered to "
            "neither sixel nor kitty graphics); use a terminal that does, or set "
            "QOR_TERMINAL_GRAPHICS=sixel or kitty if it does, or use QOR_HOST=window";
    return false;
  }
  winsize size{};
  if (ioctl(tty_fd_, TIOCGWINSZ, &size) != 0) size = {};
  pictures_ = std::make_unique<PictureScreen>(kind, answers, size.ws_col, size.ws_row,
                                              size.ws_xpixel, size.ws_ypixel);
  return pictures_->Open(error);
}

void TerminalHost::InstallSignalHandlers() {
  g_end_signal = 0;
  g_is_suspend_requested = 0;
  g_is_continued = 0;
  g_is_resized = 0;
  g_wake_fd = wake_fds_[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    sigaction(kHandledSignals[i], &action, &previous_handlers_[i]);
  }
  are_handlers_installed_ = true;
}

void TerminalHost::Restore() {
  DisarmTerminalRescue();
  if (screen_ != nullptr) {
    if (pictures_) pictures_->Leave();
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  }
  if (tty_file_ != nullptr) {
    std::fclose(tty_file_);
    tty_file_ = nullptr;
    tty_fd_ = -1;
  }
  if (tty_fd_ >= 0) {
    close(tty_fd_);
    tty_fd_ = -1;
  }
  if (are_handlers_installed_) {
    for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
      sigaction(kHandledSignals[i], &previous_handlers_[i], nullptr);
    }
    are_handlers_installed_ = false;
  }
  g_wake_fd = -1;
  for (int& fd : wake_fds_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  if (g_active_host == this) {
    g_active_host = nullptr;
    std::set_terminate(g_previous_terminate);
  }
}

void TerminalHost::Leave() {
  Restore();
}

void TerminalHost::Service() {
  ActOnSignals();
  if (pictures_) pictures_->Pump();
  if (IsInputWaiting()) ReadKeys();
  Refresh();
}

void TerminalHost::ActOnSignals() {
  char drain[64];
  while (read(wake_fds_[0], drain, sizeof drain) > 0) {
  }
  if (g_end_signal != 0) {
    g_end_signal = 0;
    machine_->Break();
  }
  if (g_is_suspend_requested != 0) {
    g_is_suspend_requested = 0;
    Suspend();
  }
  if (g_is_continued != 0) {
    g_is_continued = 0;
    // Whoever stopped the process may have drawn on the terminal meanwhile.
    FollowTerminalSize();
    Invalidate();
  }
  if (g_is_resized != 0) {
    g_is_resized = 0;
    FollowTerminalSize();
    Invalidate();
  }
}

bool TerminalHost::IsInputWaiting() {
  pollfd fds[1] = {{tty_fd_, POLLIN, 0}};
  if (poll(fds, 1, 0) <= 0) return false;
  // The terminal has gone (its window closed, the connection dropped): the user has left.
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) machine_->Break();
  return true;
}

void TerminalHost::ReadKeys() {
  wint_t value = 0;
  int got;
  // Curses may hold bytes it read ahead, so the reading goes on until it has nothing more.
  while ((got = wget_wch(stdscr, &value)) != ERR) {
    if (got == KEY_CODE_YES && static_cast<int>(value) == kStatusReplyKey) {
      if (pictures_) pictures_->TakeReply();
      continue;
    }
    const TerminalKey key =
        DecodeTerminalKey(got == KEY_CODE_YES, static_cast<std::uint32_t>(value), learned_keys_);
    switch (key.action) {
      case TerminalKeyAction::kNone:
        break;
      case TerminalKeyAction::kStroke:
        ReturnToLive();
        machine_->DeliverKey(key.stroke);
        CountKeyDelivered();
        break;
      case TerminalKeyAction::kHistory:
        MoveView(key.history);
        break;
      case TerminalKeyAction::kMouse: {
        MEVENT event{};
        if (getmouse(&event) != OK) break;
        int rows = 0;
        if ((event.bstate & BUTTON4_PRESSED) != 0) rows = HistoryView::kWheelRows;
        if ((event.bstate & BUTTON5_PRESSED) != 0) rows = -HistoryView::kWheelRows;
        if (rows != 0) ScrollView(rows);
        break;
      }
      case TerminalKeyAction::kCtrlBreak:
        ReturnToLive();
        machine_->DeliverCtrlBreak();
        CountKeyDelivered();
        break;
      case TerminalKeyAction::kSuspend:
        Suspend();
        break;
      case TerminalKeyAction::kResize:
        Invalidate();
        break;
      case TerminalKeyAction::kSetting:
        settings_note_until_us_ = now_us() + kSettingsNoteUs;
        ChangeSetting(key.setting);  // the cells (iCE colours) and the mark change
        break;
    }
  }
}

void TerminalHost::Sleep(std::uint64_t t_us) {
  // A picture on its way wakes the host when the terminal can take more of it.
  const bool is_picture_queued = pictures_ && pictures_->has_queued();
  pollfd fds[3] = {{tty_fd_, POLLIN, 0},
                   {wake_fds_[0], POLLIN, 0},
                   {is_picture_queued ? pictures_->fd() : -1, POLLOUT, 0}};
  timespec timeout{};
  timespec* timeout_p = nullptr;
  if (t_us != kNever) {
    const std::uint64_t now = now_us();
    const std::uint64_t wait_us = t_us > now ? t_us - now : 0;
    timeout.tv_sec = static_cast<time_t>(wait_us / 1'000'000);
    timeout.tv_nsec = static_cast<long>(wait_us % 1'000'000) * 1000;
    timeout_p = &timeout;
  }
  ppoll(fds, 3, timeout_p, nullptr);
}

void TerminalHost::Suspend() {
  if (pictures_) pictures_->Leave();
  endwin();
  // Stopped as the shell expects of a job: by SIGTSTP with its default action. In a process
  // group no shell looks after, the system ignores it, and the program simply goes on.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction own {};
  sigaction(SIGTSTP, &stop, &own);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &own, nullptr);
  // The continuation is this function's to handle: the screen is drawn anew below.
  g_is_suspend_requested = 0;
  g_is_continued = 0;
  FollowTerminalSize();
  Invalidate();
  Refresh();
}

void TerminalHost::FollowTerminalSize() {
  winsize size{};
  if (ioctl(tty_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row != LINES || size.ws_col != COLS) resizeterm(size.ws_row, size.ws_col);
  if (pictures_) pictures_->FollowSize(size.ws_col, size.ws_row);
}

void TerminalHost::Invalidate() {
  is_drawn_ = false;
  gate().Reopen();
  clearok(curscr, TRUE);
  if (pictures_) pictures_->Invalidate();
}

void TerminalHost::Refresh() {
  if (gate().Open(now_us())) Draw();
}

std::uint64_t TerminalHost::NextOwnWakeUs() const {
  std::uint64_t wake = gate().NextWakeUs();
  if (pictures_) wake = std::min(wake, pictures_->NextWakeUs());
  // The note over the top line goes when its time is up.
  if (settings_note_until_us_ > now_us()) wake = std::min(wake, settings_note_until_us_);
  return wake;
}

void TerminalHost::ReturnToLive() {
  if (history_view().is_live() && pinned_first_row_ < 0) return;
  history_view().ToLive();
  pinned_first_row_ = -1;
  AfterHistoryMove();
}

void TerminalHost::MoveView(HistoryMove move) {
  const int page = std::max(1, layout_.rows - 1);
  switch (move) {
    case HistoryMove::kPageBack:
      ScrollView(page);
      break;
    case HistoryMove::kPageForward:
      ScrollView(-page);
      break;
    case HistoryMove::kOldest:
      ScrollView(std::numeric_limits<int>::max() / 2);
      break;
    case HistoryMove::kLive:
      ReturnToLive();
      break;
  }
}

void TerminalHost::ScrollView(int rows) {
  const Vga& live = machine_->ViewAfterOutput().vga();
  if (live.is_graphics_mode()) return;
  history_view().Scroll(live, 0);  // a history started anew since the last move is followed
  const int kept = history_view().kept_rows(live);
  const int top = kept - history_view().rows_back() + layout_.first_row;
  const TerminalView view = MoveTerminalView(kept, live.text_rows(), layout_.rows, top, rows);
  history_view().Scroll(live, view.rows_back - history_view().rows_back());
  pinned_first_row_ = view.first_row;
  AfterHistoryMove();
}

void TerminalHost::AfterHistoryMove() {
  is_drawn_ = false;  // the mark's cells too
  LiveHost::AfterHistoryMove();
}

std::string TerminalHost::MarkText(const TerminalLayout& layout) const {
  const bool has_own_line = !layout.hint.empty() || LINES > layout.rows;
  const bool is_following = history_view().is_live() && pinned_first_row_ < 0;
  std::string mark;
  if (has_own_line || now_us() < settings_note_until_us_) mark = SettingsState(*machine_);
  // Over the top line, only a view the user moved says where it is.
  const Vga& live = machine_->ViewAfterOutput().vga();
  if (!live.is_graphics_mode() && (has_own_line || !is_following)) {
    const int kept = history_view().kept_rows(live);
    const int top = kept - history_view().rows_back() + layout.first_row;
    const int room = COLS - 2 - (mark.empty() ? 0 : static_cast<int>(mark.size()) + 2);
    const std::string status = StatusLine(room, !layout.hint.empty(), kept, live.text_rows(),
                                          layout.rows, top, is_following, kLookBackKeys);
    if (!status.empty()) mark += (mark.empty() ? "" : "; ") + status;
  }
  return mark.empty() ? mark : " " + mark + " ";
}

void TerminalHost::DrawMark(const TerminalLayout& layout, const std::string& mark, bool is_full,
                            bool is_changed) {
  const bool has_own_line = !layout.hint.empty() || LINES > layout.rows;
  if (has_own_line) {
    // A line of its own: drawn anew alone when it changed.
    if (!is_full && mark == drawn_mark_) return;
    const int line = !layout.hint.empty() ? LINES - 1 : layout.rows;
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    wmove(stdscr, line, 0);
    wclrtoeol(stdscr);
    if (!mark.empty()) {
      wattr_set(stdscr, A_REVERSE, 0, nullptr);
      mvwaddnstr(stdscr, line, 0, mark.c_str(), COLS);
      wattr_set(stdscr, A_NORMAL, 0, nullptr);
    }
    return;
  }
  // Over the end of the top line, again whenever the cells under it were drawn.
  if (mark.empty() || !is_changed) return;
  const int column = std::max(0, layout.columns - static_cast<int>(mark.size()));
  wattr_set(stdscr, A_REVERSE, 0, nullptr);
  mvwaddnstr(stdscr, 0, column, mark.c_str(), COLS - column);
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
}

void TerminalHost::Draw() {
  const bool was_looking_back = !history_view().is_live();
  const Vga& vga = history_view().Shown(machine_->ViewAfterOutput().vga());
  // The history started anew under the view: the mark goes with a full drawing.
  if (was_looking_back && history_view().is_live()) is_drawn_ = false;
  if (DrawPicture(vga)) return;
  if (vga.is_graphics_mode()) {
    DrawGraphicsNote();
    return;
  }
  ComposeTerminalCells(vga, depth_, cells_);
  const int rows = vga.text_rows();
  const CrtController& crtc = vga.crtc();
  const int cursor_cell =
      static_cast<int>(crtc.cursor_location) - static_cast<int>(crtc.start_address);
  const bool is_cursor_on_page = cursor_cell >= 0 && cursor_cell < rows * Vga::kTextColumns;
  const int cursor_row = is_cursor_on_page ? cursor_cell / Vga::kTextColumns
                                           : vga.bios().cursor_row(vga.bios().active_page);
  TerminalLayout layout = LayOutScreen(COLS, LINES, rows, cursor_row, layout_.first_row);
  if (was_looking_back && history_view().is_live()) pinned_first_row_ = -1;
  if (pinned_first_row_ >= 0 && layout.rows < rows)
    layout.first_row = std::clamp(pinned_first_row_, 0, rows - layout.rows);

  const std::string mark = MarkText(layout);
  const bool is_mark_over_cells = layout.hint.empty() && LINES <= layout.rows;
  bool is_full = !is_drawn_ || is_graphics_note_shown_ || layout != layout_ ||
                 cells_.size() != drawn_.size() || (is_mark_over_cells && mark != drawn_mark_);
  if (!ArePairsAvailable(layout, is_full)) is_full = true;
  bool is_changed = is_full;
  if (is_full) werase(stdscr);
  for (int line = 0; line < layout.rows; ++line) {
    const std::size_t row_start =
        static_cast<std::size_t>(layout.first_row + line) * Vga::kTextColumns;
    for (int column = 0; column < layout.columns; ++column) {
      const TerminalCell& cell = cells_[row_start + column];
      if (!is_full && cell == drawn_[row_start + column]) continue;
      PutCell(line, column, cell);
      is_changed = true;
    }
  }
  std::swap(drawn_, cells_);
  layout_ = layout;
  is_drawn_ = true;
  is_graphics_note_shown_ = false;
  if (mark != drawn_mark_ && (!layout.hint.empty() || LINES > layout.rows)) is_changed = true;
  DrawMark(layout, mark, is_full, is_changed);
  drawn_mark_ = mark;

  // The cursor, where the VGA shows one and the terminal shows its cell; a cursor taller than
  // half the cell is the terminal's block cursor.
  int visibility = 0, cursor_line = 0, cursor_column = 0;
  if (!crtc.is_cursor_hidden() && is_cursor_on_page) {
    cursor_line = cursor_row - layout.first_row;
    cursor_column = cursor_cell % Vga::kTextColumns;
    if (cursor_line >= 0 && cursor_line < layout.rows && cursor_column < layout.columns) {
      const int height = (crtc.cursor_end & 0x1F) - (crtc.cursor_start & 0x1F) + 1;
      visibility = 2 * height > vga.bios().char_height ? 2 : 1;
    }
  }
  if (visibility != cursor_visibility_) {
    curs_set(visibility);
    cursor_visibility_ = visibility;
    is_changed = true;
  }
  if (visibility != 0 && (cursor_line != cursor_line_ || cursor_column != cursor_column_))
    is_changed = true;
  if (!is_changed) return;
  if (visibility != 0) {
    wmove(stdscr, cursor_line, cursor_column);
    cursor_line_ = cursor_line;
    cursor_column_ = cursor_column;
  }
  wrefresh(stdscr);
}

bool TerminalHost::DrawPicture(const Vga& vga) {
  if (!pictures_) return false;
  // The picture holds every row: the look-back keys page over the history, with nothing to pan.
  if (!vga.is_graphics_mode()) layout_ = TerminalLayout{0, vga.text_rows(), Vga::kTextColumns, {}};
  // The line below the picture: the settings and the history's note, as beside the cells.
  std::string line = SettingsState(*machine_);
  if (const std::string note =
          history_view().Note(machine_->ViewAfterOutput().vga(), kLookBackKeys + "+PgUp");
      !note.empty())
    line += (line.empty() ? "" : "; ") + note;
  if (!line.empty()) line = " " + line + " ";
  switch (pictures_->Draw(vga, Retrace::FrameAt(now_us()), now_us(), line)) {
    case PictureScreen::Outcome::kNoRoom:
      return false;
    case PictureScreen::Outcome::kOwed:
      return true;
    case PictureScreen::Outcome::kDrawn:
      break;
  }
  // The cells, should they come back, are drawn anew; the VGA's cursor is in the picture.
  is_drawn_ = false;
  if (cursor_visibility_ != 0 && !pictures_->has_queued()) {
    curs_set(0);
    cursor_visibility_ = 0;
  }
  return true;
}

void TerminalHost::DrawGraphicsNote() {
  if (is_graphics_note_shown_ && is_drawn_) return;
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, "(a 320x200 picture is on the screen: the terminal shows text only)",
             COLS);
  if (cursor_visibility_ != 0) curs_set(0);
  cursor_visibility_ = 0;
  wrefresh(stdscr);
  is_graphics_note_shown_ = true;
  is_drawn_ = true;
}

bool TerminalHost::ArePairsAvailable(const TerminalLayout& layout, bool is_full) {
  if (depth_ == ColourDepth::kMono) return true;
  std::vector<std::uint64_t> wanted;
  for (int line = 0; line < layout.rows; ++line) {
    const std::size_t row_start =
        static_cast<std::size_t>(layout.first_row + line) * Vga::kTextColumns;
    for (std::size_t i = row_start; i < row_start + static_cast<std::size_t>(layout.columns); ++i) {
      if (!is_full && cells_[i] == drawn_[i]) continue;
      const std::uint64_t key = (std::uint64_t{cells_[i].foreground} << 32) | cells_[i].background;
      if (!pairs_.contains(key)) wanted.push_back(key);
    }
  }
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  if (next_pair_ + static_cast<int>(wanted.size()) <= COLOR_PAIRS) return true;
  pairs_.clear();
  next_pair_ = 1;
  return false;
}

int TerminalHost::PairFor(std::uint32_t foreground, std::uint32_t background) {
  const std::uint64_t key = (std::uint64_t{foreground} << 32) | background;
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  // More colour combinations on one screen than the terminal has pairs: the rest in its own.
  if (next_pair_ >= COLOR_PAIRS) return 0;
  const int pair = next_pair_++;
  init_extended_pair(pair, static_cast<int>(foreground), static_cast<int>(background));
  pairs_.emplace(key, pair);
  return pair;
}

void TerminalHost::PutCell(int line, int column, const TerminalCell& cell) {
  attr_t attributes = A_NORMAL;
  if (cell.is_blinking) attributes |= A_BLINK;
  if (cell.is_bold) attributes |= A_BOLD;
  if (cell.is_reversed) attributes |= A_REVERSE;
  int pair = depth_ == ColourDepth::kMono ? 0 : PairFor(cell.foreground, cell.background);
  const wchar_t text[2] = {static_cast<wchar_t>(cell.glyph), L'\0'};
  cchar_t shown{};
  setcchar(&shown, text, attributes, 0, &pair);
  mvwadd_wch(stdscr, line, column, &shown);
}

}  // namespace

std::unique_ptr<Host> MakeTerminalHost(const ProgramInfo& info, std::string& error) {
  // Told before the terminal is opened: a program of pixels cannot be drawn in cells.
  const char* graphics = std::getenv("QOR_TERMINAL_GRAPHICS");
  if (!info.has_terminal_host && graphics != nullptr && std::string_view(graphics) == "cells") {
    error = std::string(info.name) +
            " draws a 256-colour picture and cannot run in a text terminal without pictures "
            "(QOR_TERMINAL_GRAPHICS=cells); set it to auto, sixel or kitty, or use QOR_HOST=window";
    return nullptr;
  }
  auto host = std::make_unique<TerminalHost>(info);
  if (!host->Open(error)) return nullptr;
  return host;
}

}  // namespace pc
