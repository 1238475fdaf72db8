#pragma once
// The seam between the emulated PC and the world outside it.
//
// The PC asks its host for three things only: the time on the machine's clock, to let that time
// pass, and keys when a program wants one and the BIOS queue is empty. Everything else the host
// learns through events (trace lines, snapshot points, console lines) and reads from the PC's
// state itself (the frame composer turns VGA state into pixels). Only hosts touch SDL, curses or
// the real clock.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pc {

class Pc;

// Why the PC wants a key from the host.
enum class KeyDemand {
  kRead,  // a key read (INT 16h AH=00h): block until a key or Ctrl-Break arrives
  kTest,  // a key test (INT 16h AH=01h): answer now; a window may doze until the next event
  kPeek,  // DOS's look at the keyboard during character output: answer now, never end a script
};

// The SAUCE record of a text file a program opened, its strings as the record holds them (CP437,
// trailing blanks dropped); `has_record` false when the file ends in none.
struct OpenedTextFile {
  std::string_view dos_name;
  bool has_record = false;
  std::string_view title;
  std::string_view author;
  std::string_view group;
  std::string_view date;  // YYYY-MM-DD when the record's date is eight digits, else as written
};

// Why a snapshot of the screen is due.
enum class SnapshotReason { kKeyRead, kKeyTest, kWait };

class Host {
 public:
  virtual ~Host() = default;

  // Called once when the PC is powered on, before the program starts.
  virtual void Attach(Pc& machine) { machine_ = &machine; }

  // Machine time in microseconds since power-on.
  virtual std::uint64_t now_us() const = 0;

  // Lets machine time pass until `deadline_us` (sleeping on the real clock, or advancing a virtual
  // one). Keeps the display and the event queue alive. May end the program (window closed).
  virtual void IdleUntil(std::uint64_t deadline_us) = 0;

  // The BIOS keyboard queue is empty and the program wants a key; see KeyDemand. The host presses
  // keys with machine.KeyboardAfterOutput().Press() or
  // machine.KeyboardAfterOutput().PressCtrlBreak().
  virtual void SupplyKey(KeyDemand demand) = 0;

  // How many of the next looks at the keyboard during output (SupplyKey(kPeek)), made one after
  // the other with nothing in between, will do nothing at all: deliver no key, service nothing,
  // look at nothing. DOS's road takes such looks early, where no one can tell, instead of cutting
  // the output at them. kEveryPeekInert: all of them.
  static constexpr std::size_t kEveryPeekInert = static_cast<std::size_t>(-1);
  virtual std::size_t InertPeeksAhead() const { return 0; }

  // One trace event, without its time stamp ("mode 13", "dac", "wait 200", "key 27").
  virtual void Trace(std::string_view /*event*/) {}

  // A point at which a snapshot of the screen is due.
  virtual void Snapshot(SnapshotReason /*reason*/) {}

  // A line the program wrote as a DOS console message: a run-time error report or "^C".
  // `in_text_mode` says whether it also landed on the text screen.
  virtual void ConsoleLine(std::string_view /*line*/, bool /*in_text_mode*/) {}

  // A file the program created through DOS, by its path on this machine: the host may say where
  // it went (the file is still being written).
  virtual void FileCreated(std::string_view /*path*/) {}

  // Whether the host wants TextFileOpened: the PC then reads the SAUCE record of each text file a
  // program opens, which costs a host that does not want it nothing.
  virtual bool wants_opened_text_files() const { return false; }
  // A program opened a text file (the page's panel shows its SAUCE record).
  virtual void TextFileOpened(const OpenedTextFile& /*file*/) {}

  // A plain explanation of a failure in the host's own terms, for standard error at the end.
  virtual void FailureDetail(std::string_view /*detail*/) {}

  // The program has ended with `exit_code`; the host hands the screen back and cleans up.
  virtual void Finish(int exit_code) = 0;

  // The exit code the run ends with after Finish: the program's, unless the host could not do
  // its own part (a capture that could not be written in full).
  virtual int RunExitCode(int program_exit_code) const { return program_exit_code; }

 protected:
  Pc* machine_ = nullptr;
};

}  // namespace pc
