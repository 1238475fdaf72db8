// Differential fuzzing of where the VGA keeps text rows: the input is a program of steps (line
// feeds on the last row, glyph runs, BIOS scrolls and blankings, characters, the teletype, page
// switches, mode sets, 50 rows, a changed layout, looks to read and to write, copies of the
// VGA), run on the VGA and on a plain screen memory alike (tests/pc/plain_screen.h). Every look,
// and the end, must find the same screen memory and the same history rows in both.
//
// Input: a step is one byte choosing it and two bytes of arguments.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "pc/text_history.h"
#include "pc/vga.h"
#include "tests/pc/plain_screen.h"

namespace {

struct Machine {
  pc::Vga vga;
  pc::TextHistory history;
  pc::PlainScreen plain;
};

void ExpectSame(std::span<const std::uint8_t> memory, const Machine& m) {
  if (!std::equal(memory.begin(), memory.end(), m.plain.memory.begin())) std::abort();
  if (m.history.rows() != m.plain.history.size()) std::abort();
  for (std::size_t i = 0; i < m.history.rows(); ++i) {
    auto row = m.history.Row(i);
    if (!std::equal(row.begin(), row.end(), m.plain.history[i].begin())) std::abort();
  }
}

void Look(const Machine& m) {
  const pc::Vga& vga = m.vga;
  ExpectSame(vga.text_memory(), m);
}

// A run of glyphs into the active page's cells, as the console driver writes one.
void Glyphs(Machine& m, int column, int row, std::uint8_t seed) {
  const pc::BiosVideoData& b = std::as_const(m.vga).bios();
  std::size_t start = static_cast<std::size_t>(b.active_page & 7) * b.page_size;
  int rows = b.rows_minus_one + 1;
  std::size_t page_bytes = static_cast<std::size_t>(rows) * b.columns * 2;
  bool is_whole = b.video_mode != 0x13 && start == b.page_offset &&
                  start + page_bytes <= pc::PlainScreen::kMemoryBytes;
  std::uint8_t* cells = m.vga.ActivePageCells();
  if ((cells != nullptr) != is_whole) std::abort();
  if (cells == nullptr || b.columns == 0) return;
  column %= b.columns;
  row %= rows;
  std::size_t at =
      (static_cast<std::size_t>(row) * b.columns + static_cast<std::size_t>(column)) * 2;
  for (int i = column; i < b.columns && i < column + 1 + seed % 60; ++i, at += 2) {
    auto glyph = static_cast<std::uint8_t>('!' + (seed + i) % 90);
    cells[at] = m.plain.memory[start + at] = glyph;
    cells[at + 1] = m.plain.memory[start + at + 1] = seed;
  }
}

void ScrollPage(Machine& m, std::uint8_t fill) {
  m.plain.ScrollActivePageUp(std::as_const(m.vga).bios(), fill);
  m.vga.ScrollActivePageUp(fill);
}

void Step(Machine& m, std::uint8_t what, std::uint8_t a, std::uint8_t b) {
  const pc::BiosVideoData& bios = std::as_const(m.vga).bios();
  switch (what % 16) {
    case 0:
    case 1:
    case 2:
      // Lines of text up the screen: the most common step by far.
      for (int i = 0; i <= a % 64; ++i) {
        Glyphs(m, 0, bios.rows_minus_one, static_cast<std::uint8_t>(b + i));
        ScrollPage(m, b);
      }
      break;
    case 3:
      Glyphs(m, a, b, static_cast<std::uint8_t>(a ^ b));
      break;
    case 4: {
      int top = a % 26, left = b % 81, lines = (a >> 5) % 5;
      int bottom = top + b % 30, right = left + a % 90;
      m.plain.ScrollUp(bios, lines, b, top, left, bottom, right);
      m.vga.ScrollUp(lines, b, top, left, bottom, right);
      break;
    }
    case 5:
      // The whole screen, by a few rows or blanked.
      m.plain.ScrollUp(bios, a % 4, b, 0, 0, 49, 255);
      m.vga.ScrollUp(a % 4, b, 0, 0, 49, 255);
      break;
    case 6: {
      int page = a & 7, count = 1 + b * (a >> 3);
      m.vga.SetCursorPosition(page, b % 80, (a >> 3) % 50);
      m.plain.WriteCharacter(bios, page, 'c', a, count);
      m.vga.WriteCharacter(page, 'c', a, count);
      break;
    }
    case 7: {
      static constexpr std::uint8_t kBytes[] = {'t', '\n', '\r', 0x08, 0x07, 'u'};
      for (int i = 0; i <= a % 8; ++i) {
        std::uint8_t c = kBytes[(b + i) % 6];
        m.plain.Teletype(bios, c);
        m.vga.Teletype(c);
      }
      break;
    }
    case 8:
      m.vga.SelectPage(a & 7);
      break;
    case 9: {
      static constexpr std::uint8_t kModes[] = {0x03, 0x83, 0x13, 0x93};
      m.plain.SetMode(kModes[a & 3]);
      m.vga.SetMode(kModes[a & 3]);
      break;
    }
    case 10:
      m.vga.Load8x8Font();
      break;
    case 11: {
      // A layout the BIOS data was changed to under the page.
      static constexpr std::uint16_t kColumns[] = {80, 80, 40, 1, 2, 80, 80, 81};
      static constexpr std::uint16_t kPageSizes[] = {4096, 4096, 8192, 4400, 4000, 2, 4096, 6000};
      m.vga.bios().columns = kColumns[a & 7];
      if (b & 1) m.vga.bios().page_size = kPageSizes[(a >> 3) & 7];
      if (b & 2) m.vga.bios().page_offset = static_cast<std::uint16_t>((b >> 2) * 160);
      break;
    }
    case 12:
      Look(m);
      break;
    case 13: {
      // A program's look that writes.
      auto memory = m.vga.text_memory();
      ExpectSame(memory, m);
      std::size_t at = (static_cast<std::size_t>(a) << 8 | b) % memory.size();
      memory[at] = m.plain.memory[at] = static_cast<std::uint8_t>(a + b);
      break;
    }
    case 14: {
      // A copy, as a host makes to look back, and what it does after stays its own.
      pc::Vga copy = m.vga;
      copy.set_history(nullptr);
      ExpectSame(std::as_const(copy).text_memory(), m);
      for (int i = 0; i < a % 8; ++i) copy.ScrollActivePageUp(b);
      break;
    }
    default: {
      const pc::Vga& vga = m.vga;
      auto shown = vga.visible_text();
      std::size_t start = (std::size_t{vga.crtc().start_address} * 2) % 32768;
      start = std::min(start, 32768 - shown.size());
      if (!std::equal(shown.begin(), shown.end(), m.plain.memory.begin() + start)) std::abort();
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Machine m;
  m.plain.has_history = true;
  m.vga.set_history(&m.history);
  for (std::size_t at = 0; at + 3 <= size; at += 3) Step(m, data[at], data[at + 1], data[at + 2]);
  Look(m);
  return 0;
}
