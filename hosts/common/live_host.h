#pragma once
// What every host that shows the program to a person (the window, the terminal, the page) does
// alike: the clock and the waiting, the looks at the picture once per retrace and at once after a
// move over the history, and the hand-back at the end.
//
// Machine time is the real monotonic clock from power-on. A wait, a key read or a key test never
// spins: the host sleeps until the first of the deadline, the arrival of input and its own next
// wake-up (a retrace to look at the screen again, a blink to show), then services what came —
// keys into the PC, a fresh picture when the screen changed. DOS's look at the keyboard during
// fast output services the host at most once per peek interval, and reads the clock only at every
// kPeeksPerClockRead-th look, so that output stays fast: DOS looks every 64 bytes, and a clock
// read at each look was a tenth of a fast display's time.

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "hosts/common/history_view.h"
#include "hosts/common/retrace_gate.h"
#include "hosts/common/screen_echo.h"
#include "hosts/common/setting_keys.h"
#include "pc/host_interface.h"

namespace pc {

class LiveHost : public Host {
 public:
  static constexpr std::uint64_t kNoWake = std::numeric_limits<std::uint64_t>::max();
  // 8 looks are 512 bytes of output: at most a few microseconds of it.
  static constexpr unsigned kPeeksPerClockRead = 8;

  // Shows the screen the PC powers on with. Keys, a stop and the signals wait for the program,
  // which alone can be ended from inside its services: an end thrown here would come out of the
  // PC's power-on, before the program's run could catch it.
  void Attach(Pc& machine) final;
  std::uint64_t now_us() const final;
  void IdleUntil(std::uint64_t deadline_us) final;
  void SupplyKey(KeyDemand demand) final;
  // The looks before the next clock read do nothing.
  std::size_t InertPeeksAhead() const final { return peeks_per_clock_read_ - 1 - peeks_unclocked_; }
  // Console lines and failures are kept for the hand-back at the end (screen_echo.h).
  void ConsoleLine(std::string_view line, bool in_text_mode) final;
  void FailureDetail(std::string_view detail) final;
  // The last file the program created is kept, for the host to say where it went.
  void FileCreated(std::string_view path) final { created_file_ = path; }
  // The end: the host leaves the screen (Leave), the text screen or the console lines go back to
  // the shell and the failures to standard error, then what follows (AfterHandBack).
  void Finish(int exit_code) final;

 protected:
  // The clock is read at every `peeks_per_clock_read`-th look: more of them where a clock read
  // costs more.
  explicit LiveHost(std::uint64_t peek_interval_us,
                    unsigned peeks_per_clock_read = kPeeksPerClockRead)
      : peek_interval_us_(peek_interval_us), peeks_per_clock_read_(peeks_per_clock_read) {}

  // Takes in what has arrived (keys go to the PC, each counted with CountKeyDelivered) and shows
  // what changed.
  virtual void Service() = 0;
  // Sleeps until `t_us` at the latest (kNoWake: until input), or until input arrives.
  virtual void Sleep(std::uint64_t t_us) = 0;
  // What follows a sleep: by default a whole Service.
  virtual void ServiceAfterSleep() { Service(); }
  // The host's own next wake-up, or kNoWake.
  virtual std::uint64_t NextOwnWakeUs() const = 0;

  // Looks at the picture when the retrace gate lets it (gate()) and shows what changed.
  virtual void Refresh() = 0;
  // The picture changed without a retrace (the view over the text history moved, a setting key
  // changed the colours and the host's note of the settings): it is looked at now. A host that
  // draws only what changed on a look says here what else is drawn anew.
  virtual void AfterHistoryMove();
  // A key that changes the PC's settings (setting_keys.h): applied, and shown at once.
  void ChangeSetting(SettingKey key);
  // One look at the picture per emulated retrace.
  RetraceGate& gate() { return gate_; }
  const RetraceGate& gate() const { return gate_; }

  // The view over the text history the host shows in place of the live screen.
  HistoryView& history_view() { return history_view_; }
  const HistoryView& history_view() const { return history_view_; }
  // The user's moves over it, each shown at once: a look-back key, the wheel's `rows` (positive:
  // back in time), and any key for the PC, which returns the view to the live screen first.
  void MoveHistoryView(HistoryMove move);
  void ScrollHistoryView(int rows);
  // A host whose view also stands elsewhere (the terminal's, over rows that do not fit) returns
  // that too.
  virtual void ReturnToLive();

  // What the host does before the hand-back: closes its window, puts the terminal back, shows
  // the last picture.
  virtual void Leave() = 0;
  // What follows the hand-back (the page tells the exit code and keeps the screen).
  virtual void AfterHandBack(int /*exit_code*/) {}

  // The path of the last file the program created, empty before any.
  const std::string& created_file() const { return created_file_; }
  // After a normal end, one line on standard output naming where the created file went, so a
  // user who started the program from a menu learns it (nothing when none was created).
  void SayWhereTheFileWent(int exit_code) const;

  void CountKeyDelivered() { ++keys_delivered_; }
  // The program reads or tests for a key and the BIOS queue is empty (DOS's peek is not a want).
  virtual void KeyWanted(KeyDemand /*demand*/) {}

 private:
  void ServiceNow();
  void SleepAndService(std::uint64_t t_us);

  using Clock = std::chrono::steady_clock;
  Clock::time_point power_on_ = Clock::now();
  std::uint64_t peek_interval_us_;
  std::uint64_t last_service_us_ = 0;
  unsigned peeks_per_clock_read_;
  unsigned peeks_unclocked_ = 0;
  std::uint64_t keys_delivered_ = 0;
  RetraceGate gate_;
  HistoryView history_view_;
  HandBack hand_back_;
  std::string created_file_;
};

}  // namespace pc
