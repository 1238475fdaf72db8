#pragma once
// DOS character output collected: what a program has given DOS and not yet sent down the road
// (dos_output.h), and the byte at which it must be.
//
// A program hands DOS its output a byte at a time (INT 21h AH=02h); the road takes it a block at a
// time, which is far cheaper. Collecting is safe as long as nobody can tell, so the bytes go down
// the road at the latest with the one before which DOS looks at the keyboard with something to do
// (that look then comes in the same INT 21h call as byte by byte, and a Ctrl-C there ends the
// program at the same byte), at once with a TAB (whose blanks count towards that look), at every
// byte when the output is paced by a modem line, and whenever anything else of the machine is
// about to be looked at or changed (Send, called by the machine's other services). Looks known
// beforehand to find nothing to act on are collected past: the road makes them on the way.
//
// The collecting itself is a Cursor, a value: whoever collects may hold it in hand (in registers,
// across a loop of its own) as long as it hands it back before any other service of the machine.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/console/keyboard_check_interval.h"

namespace pc {

class DosConsole;

class PendingOutput {
 public:
  // As many bytes as 64 looks at the keyboard come between.
  static constexpr std::size_t kCapacity = 64 * kDosKeyboardCheckInterval;

  // What the machine around the road says when the collected bytes are sent.
  class Machine {
   public:
    // Each byte lands by itself after its time on a modem line: sent one at a time.
    virtual bool is_output_paced() const = 0;
    // Waits until the line has carried the next byte.
    virtual void AwaitLine() = 0;
    // How many of DOS's looks at the keyboard, from the next one on, are known to do nothing at
    // all (Host::kEveryPeekInert: every one).
    virtual std::size_t InertKeyboardChecksAhead() const = 0;

   protected:
    ~Machine() = default;
  };

  // Where the next byte is collected, and just past the place of the byte that must be sent as
  // soon as it is collected: the one the first look with something to do comes before, or the
  // buffer's last.
  struct Cursor {
    char8_t* end;
    char8_t* send_at;

    // Collects `byte`; true when the bytes must be sent now.
    bool Put(std::uint8_t byte) {
      *end++ = static_cast<char8_t>(byte);
      return end == send_at || byte == 0x09;
    }
  };

  PendingOutput(DosConsole& road, Machine& machine) : road_(road), machine_(machine) {}
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  // INT 21h AH=02h's collecting.
  void Put(std::uint8_t byte) {
    if (cursor_.Put(byte)) [[unlikely]]
      Send();
  }
  bool is_empty() const { return cursor_.end == bytes_.data(); }
  // Every collected byte down the road, if there are any.
  void SendAll() {
    if (!is_empty()) Send();
  }
  // The collected bytes down the road (paced, each after AwaitLine), then where the next send
  // comes is worked out again. The bytes are let go of first: the road's look at the keyboard
  // may end the program, whose report must not send them a second time.
  void Send();
  // Where the next send comes worked out again, when nothing is collected: the pacing changed.
  // (With bytes collected the next send does it.)
  void ReplanSend() {
    if (is_empty()) PlanSend();
  }

  // The collecting taken in hand, and given back.
  Cursor cursor() const { return cursor_; }
  void set_cursor(Cursor cursor) { cursor_ = cursor; }

 private:
  // Before the first look at the keyboard with something to do, or, paced, at every byte.
  void PlanSend();

  DosConsole& road_;
  Machine& machine_;
  // The collected bytes are held as char8_t, a type nothing else of the machine or the programs
  // is held in: the compiler knows that storing one changes nothing else, so a program's loop
  // around DosPutChar need not load what it holds again after every byte.
  std::array<char8_t, kCapacity> bytes_;
  // Fresh from power-on, DOS looks before the 64th byte.
  Cursor cursor_{bytes_.data(), bytes_.data() + kDosKeyboardCheckInterval};
};

}  // namespace pc
