#pragma once
// DOS character output, INT 21h AH=02h DL=byte: the road of one byte from the program to the
// console driver.
//
// DOS keeps a column count of its own (CARPOS): +1 for every byte 20h-FFh except 7Fh, 0 after CR,
// -1 after BS (in one byte, so 0 becomes 255); other control bytes leave it. It knows nothing of
// escape sequences or of the driver's cursor. A TAB never reaches the driver: DOS sends
// 8 - (CARPOS mod 8) blanks through the same road instead. Every 64th byte that goes down the road
// (each blank of a TAB counts), DOS looks at the keyboard before handing that byte on; what a key
// waiting there does (Ctrl-C, Ctrl-S, Ctrl-P) is the machine's business, through check_keyboard.
// Then the byte goes to the console driver (INT 29h).
//
// DosConsole is the whole road as the machine owns it, from power-on to power-off: the DOS
// counts and the driver both keep their state from one program, and one display, to the next.

#include <cstdint>
#include <functional>
#include <span>

#include "pc/console/ansi_console.h"
#include "pc/console/keyboard_check_interval.h"
#include "pc/console/ordinary_bytes.h"
#include "pc/vga.h"

namespace pc {

class DosConsole {
 public:
  static constexpr int kKeyboardCheckInterval = kDosKeyboardCheckInterval;

  explicit DosConsole(Vga& vga) : driver_(vga) {}

  // INT 21h AH=02h.
  void PutChar(std::uint8_t byte) {
    if (byte == 0x09) [[unlikely]] {
      PutTab();
    } else {
      Output(byte);
    }
  }

  // INT 21h AH=40h on the console handle in cooked mode: every byte as PutChar would take it, in
  // order, with the keyboard check at the same bytes. The driver takes the bytes in one write
  // (AnsiConsole::Write) with DOS's counts in hand, runs of ordinary bytes a run at a time.
  void Write(std::span<const std::uint8_t> bytes);

  // Called before every 64th byte goes to the driver: DOS's look at the keyboard, which takes no
  // key but may act on a Ctrl-C, Ctrl-S or Ctrl-P waiting there (and may end the program, in which
  // case that byte is never shown). The counts are up to date when it runs.
  std::function<void()> check_keyboard;
  // Whether the next check would find nothing to act on and nothing to look at, so that it may be
  // made early, a stretch of output ahead of where it comes, without cutting a run of text or a
  // sequence at it. Unset: every check is made where it comes.
  std::function<bool()> is_keyboard_check_inert;

  AnsiConsole& driver() { return driver_; }
  const AnsiConsole& driver() const { return driver_; }
  // DOS's column count.
  std::uint8_t carpos() const { return carpos_; }
  // How many bytes go down the road before the next keyboard check, the one it comes before
  // included (1 to 64).
  std::size_t bytes_to_keyboard_check() const {
    return static_cast<std::size_t>(kKeyboardCheckInterval - bytes_since_check_);
  }

 private:
  struct Road;
  void PutTab();
  // One byte past the TAB expansion.
  void Output(std::uint8_t byte) {
    carpos_ = DosColumnAfter(carpos_, byte);
    if (++bytes_since_check_ == kKeyboardCheckInterval) [[unlikely]] {
      CheckKeyboard();
    }
    driver_.Write(byte);
  }
  void CheckKeyboard();

  AnsiConsole driver_;
  std::uint8_t carpos_ = 0;
  std::uint8_t bytes_since_check_ = 0;
};

}  // namespace pc
