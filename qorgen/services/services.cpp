// The PC services qorgen takes from its machine: INT 10h AH=0 for the mode set, segment 0xA000
// for the frame buffer, the VGA's I/O ports, CLI/STI, INT 16h for the keyboard, the run-time
// library's delay, text output and heap, and its run-time error exit.

#include "qorgen/services/services.h"

#include <string>

#include "pc/dos_files.h"
#include "pc/machine.h"
#include "pc/registers.h"

namespace {

pc::Pc* machine = nullptr;
// The application file while it is written.
pc::DosFile written_file;

// The report names the caller's place.
void FailOn(bool ok, const pc::DosError& error, const pc::CodeLocation& where) {
  if (!ok) machine->RunTimeError(error.code, error.detail, where);
}

}  // namespace

void AttachServices(pc::Pc& attached) {
  machine = &attached;
  // The run-time library's text output keeps the attribute of the cell under the cursor at the
  // program's start, so the credit text comes back in the user's own colours.
  pc::Vga& vga = machine->VgaAfterOutput();
  auto cells = vga.visible_text();
  std::size_t cell = (static_cast<std::size_t>(vga.bios().cursor_row()) * pc::Vga::kTextColumns +
                      vga.bios().cursor_column()) *
                     2;
  if (cell + 1 < cells.size()) machine->TextAfterOutput().attribute = cells[cell + 1];
}

void SetVideoMode(std::uint8_t mode) {
  pc::Registers r;
  r.set_ah(0x00);
  r.set_al(mode);
  machine->Int10(r);
}

std::uint8_t* FrameBuffer() {
  return machine->VgaAfterOutput().frame_buffer().data();
}

std::uint8_t PortIn(std::uint16_t port) {
  return machine->In(port);
}

void PortOut(std::uint16_t port, std::uint8_t value) {
  machine->Out(port, value);
}

void DisableInterrupts() {
  machine->DisableInterrupts();
}

void EnableInterrupts() {
  machine->EnableInterrupts();
}

std::uint8_t NextKey() {
  return machine->NextKey();
}

bool KeyWaiting() {
  return machine->KeyWaiting();
}

void WaitMs(std::uint32_t ms) {
  machine->WaitMs(ms);
}

void WriteText(std::string_view text) {
  machine->TextAfterOutput().Write(text);
}

std::uint8_t* GetHeapBlock(std::uint32_t bytes, pc::CodeLocation where) {
  std::uint8_t* block = machine->AllocateHeap(bytes);
  if (block == nullptr) {
    RunTimeError(203, pc::Pc::HeapRefusal(bytes), where);
  }
  return block;
}

void RunTimeError(int code, std::string_view detail, pc::CodeLocation where) {
  machine->RunTimeError(code, detail, where);
}

void CreateTextFile(std::string_view name, pc::CodeLocation where) {
  pc::DosError error;
  written_file = machine->CreateDosFile(name, error);
  FailOn(written_file.is_open(), error, where);
}

void WriteTextFile(std::string_view text, pc::CodeLocation where) {
  pc::DosError error;
  FailOn(written_file.Write(text, error), error, where);
}

void CloseTextFile(pc::CodeLocation where) {
  pc::DosError error;
  FailOn(written_file.Close(error), error, where);
}
