// Fuzzes DOS character output and the console driver behind it: arbitrary bytes, as an art file
// would send them, on an 80x25 and an 80x50 screen, and on a page the first byte picks. After every
// byte the BIOS cursor must be on the screen; a write outside text memory is caught by the address
// sanitizer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pc/console/dos_output.h"
#include "pc/vga.h"

namespace {

void CheckCursor(const pc::Vga& vga) {
  const pc::BiosVideoData& bios = vga.bios();
  int page = bios.active_page;
  if (bios.cursor_column(page) >= bios.columns || bios.cursor_row(page) > bios.rows_minus_one) {
    std::abort();
  }
}

void Run(const std::uint8_t* data, std::size_t size, bool fifty_lines, int page) {
  pc::Vga vga;
  if (fifty_lines) vga.Load8x8Font();
  vga.SelectPage(page);
  pc::DosConsole console(vga);
  int checks = 0;
  console.check_keyboard = [&checks] { ++checks; };
  std::size_t pushed = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // A TAB goes down the road as 8 - (column count mod 8) blanks.
    pushed += data[i] == 0x09 ? 8 - console.carpos() % 8 : 1;
    console.PutChar(data[i]);
    CheckCursor(vga);
  }
  // DOS looks at the keyboard once for every 64 bytes that went down the road.
  if (static_cast<std::size_t>(checks) != pushed / pc::DosConsole::kKeyboardCheckInterval) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Run(data, size, false, 0);
  Run(data, size, true, 0);
  // Any of the eight pages the BIOS lets a program select, the last ones of a 50-row screen
  // reaching past the end of screen memory.
  if (size > 0) Run(data + 1, size - 1, true, data[0] & 7);
  return 0;
}
