#pragma once
// The PC services qorgen takes from the machine it runs on: the BIOS video mode set, the frame
// buffer at segment 0xA000, the VGA's ports, interrupt masking, the BIOS keyboard, a millisecond
// wait, text output at the cursor and the heap.

#include <cstdint>
#include <string_view>

#include "pc/code_location.h"

namespace pc {
class Pc;
}

// Called once by the program entry, before anything else: the machine the services act on.
void AttachServices(pc::Pc& attached);

// BIOS video service INT 10h, AH = 0, AL = mode.
void SetVideoMode(std::uint8_t mode);
// Segment 0xA000: pixel (x, y) is byte y * 320 + x.
std::uint8_t* FrameBuffer();

std::uint8_t PortIn(std::uint16_t port);
void PortOut(std::uint16_t port, std::uint8_t value);
void DisableInterrupts();
void EnableInterrupts();

// Blocking key read: one character code per call; a key without one gives 0 and, on the next
// call, its scan code. A pending Ctrl-Break ends the program ("^C", exit code 255).
std::uint8_t NextKey();
// True when a key is queued; the key stays queued.
bool KeyWaiting();
void WaitMs(std::uint32_t ms);
// Text at the text cursor, in the attribute found under the cursor when the program started.
void WriteText(std::string_view text);

// A block of `bytes` from the heap, kept until the program ends; when the heap cannot supply it
// the program ends with run-time error 203, whose report names the caller's place.
std::uint8_t* GetHeapBlock(std::uint32_t bytes, pc::CodeLocation where = pc::CodeLocation::Here());
// Ends the program with the run-time error report for error `code`; `detail` says what failed.
// The report names the caller's place in the program.
[[noreturn]] void RunTimeError(int code, std::string_view detail,
                               pc::CodeLocation where = pc::CodeLocation::Here());

// The one text file qorgen writes (the application file): created or emptied in the current
// directory (INT 21h AH=3Ch), written (AH=40h) and closed (AH=3Eh). A failure ends the program
// with the run-time error report, which names the caller's place.
void CreateTextFile(std::string_view name, pc::CodeLocation where = pc::CodeLocation::Here());
void WriteTextFile(std::string_view text, pc::CodeLocation where = pc::CodeLocation::Here());
void CloseTextFile(pc::CodeLocation where = pc::CodeLocation::Here());
