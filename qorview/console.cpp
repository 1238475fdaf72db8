// The text console services over the emulated PC: BIOS video (INT 10h), the BIOS data area
// (0040:0087), the CRT controller (ports 3D4h/3D5h), the keyboard (INT 16h), DOS output
// (INT 21h AH=02h) and the run-time library's text output and text files.
#include "qorview/console.h"

#include "pc/dos_text_file.h"
#include "pc/machine.h"
#include "pc/registers.h"

thread_local constinit std::uint8_t CurrentAttribute = 0x07;
thread_local constinit std::uint8_t StartupAttribute = 0x07;

namespace {

thread_local constinit pc::Pc* machine = nullptr;

// The one text file and the error of the reads made a byte or a line at a time: none from the
// file's opening until a read fails, which ends the program, so one that lives as long as the file
// saves making one for every read.
struct TextFileState {
  pc::DosTextFile file;
  pc::DosError error;
};
// The thread's, reached through a pointer set when the console is attached: a thread's own
// object with a destructor is checked for its first use at every use, which the display's byte
// loop would pay for every byte.
thread_local constinit TextFileState* reading = nullptr;

void VideoBios(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0) {
  pc::Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  machine->Int10(r);
}

// INT 10h AH=0Fh: the video mode in AL, the active page in BH.
pc::Registers CurrentVideoMode() {
  pc::Registers r;
  r.ax = 0x0F00;
  machine->Int10(r);
  return r;
}

void FailOn(const pc::DosError& error, const pc::CodeLocation& where) {
  if (error.code != 0) machine->RunTimeError(error.code, error.detail, where);
}

}  // namespace

void AttachConsole(pc::Pc& attached) {
  machine = &attached;
  static thread_local TextFileState state;
  reading = &state;
}

void StartConsole() {
  std::uint8_t mode = CurrentVideoMode().al();
  if (mode > 3 && mode != 7) VideoBios(0x0003);
  const pc::BiosVideoData& bios = machine->ViewAfterOutput().vga().bios();
  std::size_t cell =
      (static_cast<std::size_t>(bios.cursor_row(0)) * bios.columns + bios.cursor_column(0)) * 2;
  StartupAttribute = ScreenMemory()[cell + 1] & 0x7F;
  CurrentAttribute = StartupAttribute;
}

std::uint8_t* ScreenMemory() {
  return machine->VgaAfterOutput().text_memory().data();
}

void SetTextColour(std::uint8_t c) {
  CurrentAttribute = static_cast<std::uint8_t>((CurrentAttribute & 0x70) | (c & 0x0F));
  if (c > 15) CurrentAttribute |= 0x80;
}

void SetTextBackground(std::uint8_t c) {
  CurrentAttribute = static_cast<std::uint8_t>((CurrentAttribute & 0x8F) | ((c & 0x07) << 4));
}

void MoveCursor(int column, int row) {
  machine->TextAfterOutput().MoveCursor(column, row);
}

void WriteText(std::string_view s) {
  machine->TextAfterOutput().attribute = CurrentAttribute;
  machine->TextAfterOutput().Write(s);
}

void ClearTextScreen() {
  machine->TextAfterOutput().attribute = CurrentAttribute;
  machine->TextAfterOutput().ClearWindow();
}

void ResetTextMode() {
  VideoBios(0x0003);
  CurrentAttribute = StartupAttribute;
}

void SetCursorShape(bool visible) {
  VideoBios(0x0100, 0, visible ? 0x0708 : 0x0900);
}

void SetFiftyLines() {
  std::uint8_t kept_page = CurrentVideoMode().bh();
  VideoBios(0x0500);
  VideoBios(0x1202, 0x0030);           // 400 scan lines
  VideoBios(CurrentVideoMode().al());  // AH=00h: the same mode again, screen cleared
  VideoBios(0x1112, 0x0000);           // the 8 x 8 font: 50 rows
  // The cursor shape in the font's own scan lines, with the BIOS's cursor emulation held off.
  pc::BiosVideoData& bios = machine->VgaAfterOutput().bios();
  bios.video_control |= 0x01;
  VideoBios(0x0100, 0, 0x0600);
  bios.video_control &= static_cast<std::uint8_t>(~0x01);
  machine->Out(0x3D4, 0x14);  // underline location
  machine->Out(0x3D5, 0x19);
  VideoBios(static_cast<std::uint16_t>(0x0500 | kept_page));
}

std::uint8_t NextKey() {
  return machine->NextKey();
}

std::uint8_t UpperCase(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

void WaitMs(std::uint32_t ms) {
  machine->WaitMs(ms);
}

void DosPutChar(std::uint8_t c) {
  machine->DosPutChar(c);
}

void OpenTextFile(std::string_view name, pc::CodeLocation where) {
  pc::DosError error;
  // DOS looks at the keyboard between the blocks it reads, so a file that never ends can still
  // be left with Ctrl-C.
  reading->file = machine->OpenTextFile(name, error, [] { machine->DosKeyboardCheck(); });
  reading->error = {};
  FailOn(error, where);
}

std::string ReadTextLine(pc::CodeLocation where) {
  pc::DosError error;
  std::string line = reading->file.ReadLine(error);
  FailOn(error, where);
  return line;
}

std::uint8_t ReadTextLine(std::span<char, 255> characters, pc::CodeLocation where) {
  std::size_t length = reading->file.ReadLine(characters, reading->error);
  FailOn(reading->error, where);
  return static_cast<std::uint8_t>(length);
}

// The error is looked at only where a read can fail: when the bytes of the block are used up.
std::uint8_t ReadTextChar(pc::CodeLocation where) {
  if (reading->file.has_text_in_block()) [[likely]]
    return reading->file.ReadChar(reading->error);
  std::uint8_t c = reading->file.ReadChar(reading->error);
  FailOn(reading->error, where);
  return c;
}

bool AtEndOfText(pc::CodeLocation where) {
  if (reading->file.has_text_in_block()) [[likely]]
    return false;
  bool at_end = reading->file.AtEnd(reading->error);
  FailOn(reading->error, where);
  return at_end;
}

pc::Pc& ByteLoop::LoopMachine() {
  return *machine;
}

pc::DosTextFile& ByteLoop::LoopFile() {
  return reading->file;
}

std::uint8_t ByteLoop::ReadOutOfHand(pc::CodeLocation where) {
  return ::ReadTextChar(where);
}

void ByteLoop::SendOutOfHand() {
  machine->SendPendingOutput();
}

void ByteLoop::WaitOutOfHand(std::uint32_t ms) {
  ::WaitMs(ms);
}

bool ByteLoop::AtEndOutOfHand(pc::CodeLocation where) {
  return ::AtEndOfText(where);
}

void CloseTextFile(pc::CodeLocation where) {
  pc::DosError error;
  reading->file.Close(error);
  FailOn(error, where);
}

std::uint8_t* GetHeapBlock(std::size_t bytes, pc::CodeLocation where) {
  std::uint8_t* block = machine->AllocateHeap(bytes);
  if (block == nullptr) {
    machine->RunTimeError(203, pc::Pc::HeapRefusal(bytes), where);
  }
  return block;
}
