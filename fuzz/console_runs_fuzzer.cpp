// Differential fuzzing of DOS character output: the same bytes down the road one by one
// (PutChar) and as writes of arbitrary lengths (Write, which keeps the BIOS state in hand and
// takes runs of ordinary text and the common sequences the fast way) must leave the same screen
// memory, BIOS and CRTC cursors, DOS column count and driver state, and every keyboard check must
// come at the same point and see the same screen. A check may end the output as a Ctrl-C does,
// after writing through the road itself; it may also write to the console or move the cursor
// through the BIOS and let the output go on, or say beforehand that it will do nothing, so that
// the road may make it early. The driver written to alone (no DOS in front) is held to its
// one-byte writes the same way.
//
// Input: five setup bytes (rows, page and mode; start cursor column and row; row width; how the
// bytes are cut into writes and which check ends the output; what the checks do and whether DOS
// is in front), then the bytes sent.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "pc/console/dos_output.h"
#include "pc/vga.h"
#include "tests/console/console_state.h"

namespace {

struct Stop {};

struct Outcome {
  std::vector<std::size_t> checks;  // a fingerprint of what each keyboard check saw
  console_test::ConsoleState state;
};

class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  std::size_t Below(std::size_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % n;
  }

 private:
  std::uint32_t state_;
};

Outcome Run(const std::uint8_t* setup, std::span<const std::uint8_t> bytes, bool as_writes) {
  pc::Vga vga;
  if (setup[0] & 1) vga.Load8x8Font();
  vga.SelectPage((setup[0] >> 1) & 7);
  if (setup[0] & 0x10) vga.SetMode(0x13);
  // Widths the BIOS keeps for 80- and 40-column text, the narrowest rows, and one wider than the
  // cursor's column byte counts.
  static constexpr std::uint16_t kWidths[] = {80, 80, 80, 80, 300, 40, 1, 2};
  vga.bios().columns = kWidths[setup[2] & 7];
  vga.SetCursorPosition(vga.bios().active_page, setup[1] % 90, (setup[1] >> 4) + (setup[2] >> 3));
  int stop_at = setup[3] >> 4;  // 0: no check ends the output
  bool writes_at_check = (setup[4] & 1) != 0;
  bool moves_at_check = (setup[4] & 2) != 0;
  bool driver_alone = (setup[4] & 4) != 0;
  // Checks that say beforehand they will do nothing (all but every third and the one that ends
  // the output), which the road may then make early: they note only their number.
  bool inert_checks = (setup[4] & 8) != 0;
  auto is_inert = [&](std::size_t number) {
    return inert_checks && number % 3 != 0 && static_cast<int>(number) != stop_at;
  };

  pc::DosConsole console(vga);
  Outcome out;
  console.is_keyboard_check_inert = [&] { return is_inert(out.checks.size() + 1); };
  console.check_keyboard = [&] {
    if (is_inert(out.checks.size() + 1)) {
      out.checks.push_back(out.checks.size() + 1);
      return;
    }
    auto memory = vga.text_memory();
    std::size_t seen = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(memory.data()), memory.size()));
    seen ^= std::size_t{vga.crtc().cursor_location} << 1;
    seen ^= std::size_t{console.carpos()} << 20;
    out.checks.push_back(seen);
    if (static_cast<int>(out.checks.size()) == stop_at) {
      for (char c : std::string_view("^C\r\n")) console.PutChar(static_cast<std::uint8_t>(c));
      throw Stop{};
    }
    // Every third check: a glyph written by the check itself, a cursor moved under the output.
    if (out.checks.size() % 3 != 0) return;
    if (writes_at_check) console.PutChar('*');
    if (moves_at_check) {
      const pc::BiosVideoData& bios = vga.bios();
      vga.SetCursorPosition(bios.active_page, bios.cursor_column(bios.active_page) + 7,
                            bios.cursor_row(bios.active_page) + 1);
    }
  };
  try {
    if (as_writes) {
      Lcg cuts(setup[3]);
      std::size_t at = 0;
      while (at < bytes.size()) {
        std::size_t n = std::min(bytes.size() - at, 1 + cuts.Below(200));
        driver_alone ? console.driver().Write(bytes.subspan(at, n))
                     : console.Write(bytes.subspan(at, n));
        at += n;
      }
    } else {
      for (std::uint8_t b : bytes) driver_alone ? console.driver().Write(b) : console.PutChar(b);
    }
  } catch (const Stop&) {
  }
  out.state = console_test::TakeConsoleState(vga, console);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  std::span<const std::uint8_t> bytes(data + 5, size - 5);
  Outcome one = Run(data, bytes, false);
  Outcome runs = Run(data, bytes, true);
  bool same = one.checks == runs.checks &&
              console_test::ConsoleStateDifferences(runs.state, one.state).empty();
  if (!same) std::abort();
  return 0;
}
