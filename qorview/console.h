#pragma once
// The PC text console qorview takes from the machine it runs on: screen memory at segment 0xB800,
// the run-time library's text output in the current attribute, the BIOS video services for the
// text mode, the cursor shape and the 50-line font, the BIOS keyboard, a millisecond wait, DOS
// character output through the ANSI console driver, and DOS text files.
//
// Positions are text cells, column 1 to 80 and row 1 to 25 from the top left; the console window
// stays rows 1 to 25 also when the screen shows 50 rows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "pc/code_location.h"
#include "pc/dos_text_file.h"
#include "pc/find_byte.h"
#include "pc/machine.h"

// Called once by the program entry, before anything else: the machine the services act on.
void AttachConsole(pc::Pc& attached);

// The attribute WriteText and ClearTextScreen use, and the one under the cursor at start-up with
// its blink bit cleared.
extern thread_local constinit std::uint8_t CurrentAttribute;
extern thread_local constinit std::uint8_t StartupAttribute;

// Console start-up: a video mode other than 0-3 and 7 gives way to text mode 3; StartupAttribute
// and CurrentAttribute are taken from the cell under the cursor.
void StartConsole();

// Segment 0xB800: the cell at column c, row r is at offset (r - 1) * 160 + (c - 1) * 2, the
// character byte first, then the attribute.
std::uint8_t* ScreenMemory();

// Foreground := c; a colour above 15 sets the blink bit and uses c mod 16.
void SetTextColour(std::uint8_t c);
// Background := c mod 8.
void SetTextBackground(std::uint8_t c);
// Ignored outside the window.
void MoveCursor(int column, int row);
void WriteText(std::string_view s);
// Blanks rows 1 to 25 in CurrentAttribute; the cursor goes to (1, 1).
void ClearTextScreen();
// INT 10h AX=0003h; CurrentAttribute := StartupAttribute.
void ResetTextMode();
// INT 10h AH=01h: CX=0708h (visible) or 0900h (no cursor).
void SetCursorShape(bool visible);
// 80 x 50 text with the 8 x 8 font, on page 0, the active page kept.
void SetFiftyLines();

// INT 16h AH=00h: the character byte; an extended key gives 0, then its scan code at the next
// call. A pending Ctrl-Break ends the program ("^C", exit code 255).
std::uint8_t NextKey();
std::uint8_t UpperCase(std::uint8_t c);
void WaitMs(std::uint32_t ms);
// INT 21h AH=02h: one byte to DOS standard output, where the ANSI console driver renders it.
void DosPutChar(std::uint8_t c);

// The one text file open at a time, read-only. A file that cannot be opened or read ends the
// program with the run-time error report; the report names the caller's place.
void OpenTextFile(std::string_view name, pc::CodeLocation where = pc::CodeLocation::Here());
// The characters before the next carriage return or the end, at most 255 (the rest is skipped);
// then past the carriage return and one line feed after it.
std::string ReadTextLine(pc::CodeLocation where = pc::CodeLocation::Here());
// The same line straight into a string's 255 characters; returns its length.
std::uint8_t ReadTextLine(std::span<char, 255> characters,
                          pc::CodeLocation where = pc::CodeLocation::Here());
// The next byte, line ends included; 26 at the end, without moving.
std::uint8_t ReadTextChar(pc::CodeLocation where = pc::CodeLocation::Here());
// True at the end or when the next byte is 26.
bool AtEndOfText(pc::CodeLocation where = pc::CodeLocation::Here());
void CloseTextFile(pc::CodeLocation where = pc::CodeLocation::Here());

// The services of a loop that sends the open text file to DOS output a character at a time,
// exactly as those above: ReadTextChar, DosPutChar, WaitMs, AtEndOfText. Between its first call
// and its end the loop holds the text file's place and DOS's collected output in hand, where the
// compiler can keep them in registers, instead of storing and loading them again for every byte,
// and it stops short of every byte that needs more than a comparison: the end of the file's block
// (or its 26) and a TAB (which DOS output sends at once). What needs anything else (the next block
// of the file, the bytes down the road, a wait) gives them back to the file and the machine first
// and takes them again after, out of the loop's way. The program can end only in such a call,
// with everything given back.
class ByteLoop {
 public:
  ByteLoop() : machine_(LoopMachine()), file_(LoopFile()) { Take(); }
  ~ByteLoop() {
    if (std::uncaught_exceptions() == exceptions_) GiveBack();
  }
  ByteLoop(const ByteLoop&) = delete;
  ByteLoop& operator=(const ByteLoop&) = delete;

  std::uint8_t ReadTextChar(pc::CodeLocation where = pc::CodeLocation::Here()) {
    if (text_.next != stop_) [[likely]]
      return *text_.next++;
    GiveBack();
    const std::uint8_t c = ReadOutOfHand(where);
    Take();
    // DOS sends a TAB's blanks at once: the next DosPutChar sends.
    if (c == 0x09) output_.send_at = output_.end + 1;
    return c;
  }
  void DosPutChar(std::uint8_t c) {
    *output_.end++ = static_cast<char8_t>(c);
    if (output_.end == output_.send_at) [[unlikely]] {
      GiveBack();
      SendOutOfHand();
      Take();
    }
  }
  void WaitMs(std::uint32_t ms) {
    GiveBack();
    WaitOutOfHand(ms);
    Take();
  }
  // The bytes that come next and need nothing of the file, DOS or the console on their way (no
  // block read, no send, no TAB), all but the last, at once: what as many rounds of ReadTextChar
  // and DosPutChar without a wait would do. The last is left for those, so that whatever the
  // stop asks for (a send, the next block, the end) comes where a round one byte at a time
  // meets it. Returns how many went.
  std::size_t SendPlainBytes() {
    const auto text = static_cast<std::size_t>(stop_ - text_.next);
    const auto room = static_cast<std::size_t>(output_.send_at - output_.end);
    const std::size_t n = std::min(text, room);
    if (n <= 1) return 0;
    std::memcpy(output_.end, text_.next, n - 1);
    text_.next += n - 1;
    output_.end += n - 1;
    return n - 1;
  }
  bool AtEndOfText(pc::CodeLocation where = pc::CodeLocation::Here()) {
    if (text_.next != stop_) [[likely]]
      return false;
    GiveBack();
    const bool at_end = AtEndOutOfHand(where);
    Take();
    return at_end;
  }

 private:
  // The file's bytes read in the loop without a look further than this, so that finding the
  // next TAB costs no more than the bytes sent meanwhile.
  static constexpr std::size_t kTabScan = pc::PendingOutput::kCapacity;

  void Take() {
    text_ = file_.cursor();
    output_ = machine_.output_cursor();
    const auto left = static_cast<std::size_t>(text_.end - text_.next);
    stop_ = text_.next + std::min(left, kTabScan);
    if (stop_ == text_.next) return;
    const std::uint8_t* tab =
        pc::FindByte(text_.next, static_cast<std::size_t>(stop_ - text_.next), 0x09);
    if (tab != nullptr) stop_ = tab;
  }
  void GiveBack() {
    file_.set_cursor(text_);
    machine_.set_output_cursor(output_);
  }
  // What the calls out of the loop reach; all but these two keep the loop's registers free.
  static pc::Pc& LoopMachine();
  static pc::DosTextFile& LoopFile();
  [[gnu::noinline]] static std::uint8_t ReadOutOfHand(pc::CodeLocation where);
  [[gnu::noinline]] static void SendOutOfHand();
  [[gnu::noinline]] static void WaitOutOfHand(std::uint32_t ms);
  [[gnu::noinline]] static bool AtEndOutOfHand(pc::CodeLocation where);

  pc::Pc& machine_;
  pc::DosTextFile& file_;
  pc::DosTextFile::Cursor text_;
  pc::PendingOutput::Cursor output_;
  // Where the loop's bytes leave its hand: at the block's end, its 26, a TAB, or the scan's end.
  const std::uint8_t* stop_;
  int exceptions_ = std::uncaught_exceptions();
};

// A block of `bytes` from the heap (QOR_HEAP sizes it), kept until the program ends; when the
// heap cannot supply it the program ends with run-time error 203.
std::uint8_t* GetHeapBlock(std::size_t bytes, pc::CodeLocation where = pc::CodeLocation::Here());
