#pragma once
// The emulated PC: the units a DOS program of ours talks to, wired to one host.
//
// What the programs call, by the PC's own interfaces:
//   In/Out          the I/O ports of the VGA (DAC, attribute controller, CRTC, input status)
//   Int10           BIOS video services (vga.h)
//   NextKey         INT 16h AH=00h as the run-time library's key read: one code per call, an
//                   extended key as 0 and then its scan code; acts on a pending Ctrl-Break
//   KeyWaiting      INT 16h AH=01h
//   WaitMs          the run-time library's millisecond delay
//   DosPutChar      INT 21h AH=02h: DOS character output through the ANSI console driver
//                   (bytes a program sends one by one are handed down the road a block at a
//                   time: see pc/console/pending_output.h)
//   DosKeyboardCheck  DOS's look at the keyboard, made during character output and, as with
//                   BREAK ON, between the blocks of a file read
//   OpenTextFile    INT 21h AH=3Dh for the run-time library's text files
//   AllocateHeap    the run-time library's heap
//   RunTimeError    the run-time library's error exit: report, exit code, no restore
//   DisableInterrupts / EnableInterrupts   CLI / STI: no keyboard interrupt runs in between
// Beside them the PC keeps what no program sees: the text history (text_history.h), and its
// settings (pc_settings.h) with what a host's keys change of them while a program runs.
//
// The PC reports what a capture needs (mode sets, program DAC writes, waits, key codes,
// snapshot points, the exit) to its host, which alone knows the real or virtual clock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/code_location.h"
#include "pc/console/pending_output.h"
#include "pc/dos_files.h"
#include "pc/dos_text_file.h"
#include "pc/host_interface.h"
#include "pc/keyboard.h"
#include "pc/pc_settings.h"
#include "pc/retrace.h"
#include "pc/text_history.h"
#include "pc/text_writer.h"
#include "pc/vga.h"

namespace pc {

// DOS character output down to the console driver (pc/console/dos_output.h), whose fast path
// only the machine's own file compiles.
class DosConsole;

// Thrown to end the program; only the top of the program's run catches it.
struct ProgramEnd {
  int exit_code;
};

class Pc : private PendingOutput::Machine {
 public:
  static constexpr std::size_t kDefaultHeapBytes = 400'000;

  // Powers the PC on: text mode 3, the DOS prompt and the command `program_name` on row 1, the
  // cursor at the start of row 2.
  Pc(Host& host, std::string_view program_name, std::size_t heap_bytes = kDefaultHeapBytes,
     const PcSettings& settings = {});
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Host& host() { return host_; }
  // The units as they stand once every byte written so far is on the screen: each of these
  // first sends the pending console output, so that nobody ever sees or changes the machine's
  // state without the bytes written before.
  Vga& VgaAfterOutput() {
    SendPendingOutput();
    return vga_;
  }
  Keyboard& KeyboardAfterOutput() {
    SendPendingOutput();
    return keyboard_;
  }
  TextWriter& TextAfterOutput() {
    SendPendingOutput();
    return text_;
  }
  // A look at the machine that changes nothing: its getters send nothing, ViewAfterOutput has
  // sent the pending output once. It holds while the program does not run on (the program's next
  // byte of output may be collected unsent again).
  class View {
   public:
    const Vga& vga() const { return machine_.vga_; }
    const Keyboard& keyboard() const { return machine_.keyboard_; }
    const TextWriter& text() const { return machine_.text_; }
    // The rows scrolled off the top of the text screen, for a host to show on request.
    const TextHistory& history() const { return machine_.history_; }

   private:
    friend class Pc;
    explicit View(const Pc& machine) : machine_(machine) {}
    const Pc& machine_;
  };
  View ViewAfterOutput() {
    SendPendingOutput();
    return View(*this);
  }
  // Hands every row leaving the screen from now on to `follower` (none: kept again).
  void FollowHistory(TextHistory::Follower* follower) {
    SendPendingOutput();
    history_.set_follower(follower);
  }
  std::uint64_t now_us() const { return host_.now_us(); }
  // The frame the display is drawing now (drives blinking).
  std::uint64_t frame_number() const { return Retrace::FrameAt(now_us()); }

  // CPU.
  void DisableInterrupts() {
    SendPendingOutput();
    interrupts_enabled_ = false;
  }
  void EnableInterrupts();
  bool are_interrupts_enabled() const { return interrupts_enabled_; }
  // A key the host saw: into the BIOS queue, or held until interrupts are enabled again.
  void DeliverKey(KeyStroke key);
  void DeliverCtrlBreak();

  // Ports and BIOS.
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  void Int10(Registers& r) {
    SendPendingOutput();
    vga_.Int10(r);
  }

  // Run-time library services.
  std::uint8_t NextKey();
  bool KeyWaiting();
  void WaitMs(std::uint32_t ms);
  // INT 21h AH=3Ch in the current directory (DosFile::Create); the host hears where a file went.
  DosFile CreateDosFile(std::string_view name, DosError& error);
  void DosPutChar(std::uint8_t c) { pending_output_.Put(c); }
  // The bytes DosPutChar has collected, down DOS's road (pc/console/pending_output.h says when
  // they must go at the latest). Every service that waits, reads or tests a key, draws, touches a
  // port, the screen or the keyboard, or ends the program sends them first; so does the program's
  // end.
  void SendPendingOutput() { pending_output_.SendAll(); }
  // DosPutChar's collecting, for a loop of a program's services that holds it in hand while it
  // calls nothing else of the machine, and gives it back before it does.
  PendingOutput::Cursor output_cursor() const { return pending_output_.cursor(); }
  void set_output_cursor(PendingOutput::Cursor cursor) { pending_output_.set_cursor(cursor); }
  // Looks at the keyboard without taking an ordinary key: a Ctrl-Break or Ctrl-C ends the program
  // ("^C"), Ctrl-S pauses until the next key, Ctrl-P is taken. The host is serviced there, so its
  // signals act too.
  void DosKeyboardCheck();
  // How many DosKeyboardCheck calls made from now on, one after the other with nothing in between,
  // will do nothing at all (Host::kEveryPeekInert: all of them). The road makes those early.
  std::size_t InertKeyboardChecksAhead() const override;
  // Opens a text file for reading; `service_point` is called between the blocks of its reading.
  DosTextFile OpenTextFile(std::string_view name, DosError& error,
                           DosServicePoint service_point = {});
  // A block that lives until the program ends, or nullptr when the heap cannot supply it.
  std::uint8_t* AllocateHeap(std::size_t bytes);
  // What a refused heap request of `bytes` says in Linux terms.
  static std::string HeapRefusal(std::size_t bytes);

  // Ends the program: "Runtime error NNN at SSSS:OOOO." on the console, exit code `code`.
  // `detail` says in Linux terms what failed; it goes to standard error at the end.
  [[noreturn]] void RunTimeError(int code, std::string_view detail,
                                 CodeLocation where = CodeLocation::Here());
  // Ends the program as a Ctrl-Break does: "^C" and a line break on the console, exit 255.
  [[noreturn]] void Break();
  [[noreturn]] void End(int exit_code);

  // The location a run-time error report gives for `where`: two groups of four hex digits.
  static std::string ErrorLocation(const CodeLocation& where);

  // The settings the PC was powered on with, as a host's keys have changed them since.
  const PcSettings& settings() const { return settings_; }
  // iCE colours: whether the VGA's blink is held off now (by QOR_ICE=on, by a file's SAUCE
  // record under QOR_ICE=sauce, or by the host's key), and the key's switch of it, which holds
  // until the next text file a program opens under QOR_ICE=sauce.
  bool are_ice_colours_on() const { return is_ice_on_; }
  void SwitchIceColours() { SetIceColours(!is_ice_on_); }
  // Modem pacing (QOR_BAUD): each byte of DOS character output lands when its ten bits have
  // come down a line of `baud` bits a second, after the one before it (0: unpaced). Time the
  // program spends between bytes, its own waits included, adds to the line's.
  void set_baud(std::uint32_t baud);
  // The display under way goes on unpaced until the program next reads or tests for a key.
  void FinishDisplayAtFullSpeed();
  bool is_output_paced() const override { return settings_.baud != 0 && !is_at_full_speed_; }

 private:
  void ConsoleLine(std::string_view line);
  // Under modem pacing: until the line has carried the next byte of output.
  void AwaitLine() override;
  void SetIceColours(bool on);

  Host& host_;
  PcSettings settings_;
  bool is_ice_on_ = false;
  TextHistory history_;
  Vga vga_;
  Retrace retrace_;
  Keyboard keyboard_;
  TextWriter text_;
  std::unique_ptr<DosConsole> console_;
  PendingOutput pending_output_;
  bool interrupts_enabled_ = true;
  std::vector<KeyStroke> held_keys_;
  bool held_break_ = false;
  std::optional<std::uint8_t> pending_scan_;
  // The end of the last timed wait or paced byte; under pacing the part of a microsecond past
  // it, in 1/baud microseconds.
  std::uint64_t wait_deadline_us_ = 0;
  std::uint64_t wait_deadline_fraction_ = 0;
  // The last timed wait or paced byte was not followed by a key read or test.
  bool is_wait_run_open_ = false;
  bool is_at_full_speed_ = false;
  std::size_t heap_left_;
  std::vector<std::unique_ptr<std::uint8_t[]>> heap_blocks_;
  static constexpr std::size_t kHeapChunkBytes = 64 * 1024;
  std::uint8_t* chunk_next_ = nullptr;  // where the next small block is cut
  std::size_t chunk_left_ = 0;
};

}  // namespace pc
