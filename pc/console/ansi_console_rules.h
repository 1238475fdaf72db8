#pragma once
// The console driver's rules and its write, inline (ansi_console.h says what the driver does).
//
// What the driver does with each byte, the runs of text sixteen bytes at a time and the common
// sequences parsed at once: the fast path of every byte a program writes. Only the two files that
// make the driver's writes include it (ansi_console.cpp for the driver alone, dos_output.cpp for
// DOS's road), so the rest of the machine, and every file that includes the machine, compiles
// none of it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "pc/console/ansi_console.h"
#include "pc/console/ordinary_bytes.h"
#include "pc/find_byte.h"

namespace pc {

// SGR: each code keeps the bits of a mask of the attribute and sets others; codes outside the
// table change nothing.
struct SgrEffect {
  std::uint8_t keep = 0xFF;
  std::uint8_t set = 0;
};
constexpr std::array<SgrEffect, 256> SgrTable() {
  // SGR 30-37 and 40-47 number the colours red = 1, green = 2, blue = 4; the attribute byte has
  // blue in bit 0 and red in bit 2.
  constexpr std::uint8_t kColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::array<SgrEffect, 256> t{};
  t[0] = {0x00, 0x07};  // all off: light grey on black
  t[1] = {0xFF, 0x08};  // bright
  t[4] = {0xF8, 0x01};  // "underline" on colour: blue
  t[5] = {0xFF, 0x80};  // blink
  t[7] = {0xF8, 0x70};  // reverse: black on light grey, bright and blink kept
  t[8] = {0x88, 0x00};  // concealed: black on black, bright and blink kept
  for (int i = 0; i < 8; ++i) {
    t[30 + i] = {0xF8, kColour[i]};
    t[40 + i] = {0x8F, static_cast<std::uint8_t>(kColour[i] << 4)};
  }
  return t;
}
inline constexpr std::array<SgrEffect, 256> kSgrTable = SgrTable();

inline void AnsiConsole::Glyph(Screen& s, std::uint8_t byte) {
  if (s.cells != nullptr && s.row < s.rows && s.column < s.columns) {
    std::uint8_t* cell =
        s.cells +
        (static_cast<std::size_t>(s.row) * static_cast<std::size_t>(s.columns) + s.column) * 2;
    cell[0] = byte;
    cell[1] = s.attribute;
  } else {
    // Where the cursor has no cell in the block, the BIOS finds one, wrapping around screen
    // memory; outside text modes it writes nothing.
    Store(s);
    vga_.WriteCharacter(s.page, byte, s.attribute, 1);
  }
  int next = s.column + 1;
  if (next < s.columns) {
    MoveTo(s, next, s.row);
  } else if (wrap_on_) {
    // No deferred wrap: the glyph in the last column moves the cursor on to the next row at
    // once, scrolling on the last one.
    LineFeed(s, 0);
  } else {
    // Wrap off: the last column is written over and over.
    MoveTo(s, s.columns - 1, s.row);
  }
}

inline std::size_t AnsiConsole::GlyphRun(Screen& s, const std::uint8_t* bytes, std::size_t size,
                                         std::size_t readable) {
  // The BIOS keeps the cursor column in one byte, so on a screen wider than that the cursor wraps
  // to 0 one glyph before the last column: that glyph, too, goes by itself.
  int last_column = std::min(s.columns, 256) - 1;
  if (s.cells == nullptr || s.row >= s.rows || s.column >= last_column) {
    Glyph(s, bytes[0]);
    return 1;
  }
  std::size_t at = static_cast<std::size_t>(s.row) * static_cast<std::size_t>(s.columns) + s.column;
  std::size_t block = static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.columns);
  std::size_t n = PutOrdinaryRun(s.cells + at * 2, bytes,
                                 std::min(size, static_cast<std::size_t>(last_column - s.column)),
                                 readable, block - at, s.attribute);
  MoveTo(s, s.column + static_cast<int>(n), s.row);
  return n;
}

inline void AnsiConsole::LineFeed(Screen& s, int column) {
  if (s.row + 1 < s.rows) {
    MoveTo(s, column, s.row + 1);
    return;
  }
  Store(s);
  if (vga_.is_graphics_mode()) {
    TeletypeLineFeed(column);
    s = Load();
    return;
  }
  // In text modes the driver moves the rows of the active page up in screen memory itself; the
  // page's block may lie elsewhere after it.
  const std::uint8_t fill = black_scroll_fill_ ? kLoadAttribute : s.attribute;
  ++scrolled_in_rows_;
  if ((fill & 0xF0) != 0) ++coloured_fill_rows_;
  vga_.ScrollActivePageUp(fill);
  s.cells = vga_.ActivePageCells();
  MoveTo(s, column, s.rows - 1);
}

inline void AnsiConsole::Control(Screen& s, std::uint8_t byte) {
  switch (byte) {
    case 0x0D:
      MoveTo(s, 0, s.row);
      break;
    case 0x0A:
      // A line feed only: the column stays.
      LineFeed(s, s.column);
      break;
    case 0x08:
      // Nothing is erased, and the cursor never goes back to the row above.
      if (s.column > 0) MoveTo(s, s.column - 1, s.row);
      break;
    case 0x07:
      Store(s);
      vga_.Teletype(0x07);
      s = Load();
      break;
    default:
      break;
  }
}

inline void AnsiConsole::Command(Screen& s, const AnsiCommand& command) {
  switch (command.final_byte()) {
    case 'm': {
      std::uint8_t a = s.attribute;
      for (int i = 0; i < command.count(); ++i) {
        const SgrEffect& e = kSgrTable[command.slot(i)];
        a = static_cast<std::uint8_t>((a & e.keep) | e.set);
      }
      s.attribute = a;
      break;
    }
    case 'H':
    case 'f':
      CursorPosition(s, command);
      break;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
      CursorMove(s, command);
      break;
    case 's':
      saved_column_ = s.column;
      saved_row_ = s.row;
      break;
    case 'u':
      // The position may have been saved on a taller or wider screen than the one shown now.
      MoveTo(s, std::min<int>(saved_column_, s.columns - 1), std::min<int>(saved_row_, s.rows - 1));
      break;
    case 'J':
    case 'K':
    case 'h':
    case 'l':
      Store(s);
      OtherCommand(command);
      s = Load();
      break;
    default:
      // n (status request): no reply, anywhere. p (key reassignment): parsed and discarded.
      // q (extended keyboard switch) and R (a position report): nothing to do.
      break;
  }
}

inline void AnsiConsole::CursorPosition(Screen& s, const AnsiCommand& command) {
  int row = command.slot(0);
  int column = command.slot(1);
  if (row == 0) row = 1;
  // A row below the screen drops the whole sequence: the cursor stays where it is.
  if (row > s.rows) return;
  if (column == 0) column = 1;
  column = std::min(column, s.columns);
  MoveTo(s, column - 1, row - 1);
}

inline void AnsiConsole::CursorMove(Screen& s, const AnsiCommand& command) {
  // The first parameter is the count; 0 means 1.
  int n = command.slot(0);
  if (n == 0) n = 1;
  int column = s.column, row = s.row;
  switch (command.final_byte()) {
    case 'A':
      row = std::max(0, row - n);
      break;
    case 'B':
      row = std::min(s.rows - 1, row + n);
      break;
    case 'C':
      column = std::min(s.columns - 1, column + n);
      break;
    default:
      column = std::max(0, column - n);
      break;
  }
  MoveTo(s, column, row);
}

inline void AnsiConsole::OnGlyph(std::uint8_t byte) {
  Screen s = Load();
  Glyph(s, byte);
  Store(s);
}
inline void AnsiConsole::OnControl(std::uint8_t byte) {
  Screen s = Load();
  Control(s, byte);
  Store(s);
}
inline void AnsiConsole::OnCommand(const AnsiCommand& command) {
  Screen s = Load();
  Command(s, command);
  Store(s);
}

template <ConsoleRoad Road>
void AnsiConsole::Write(std::span<const std::uint8_t> bytes, Road& road) {
  const std::uint8_t* at = bytes.data();
  const std::uint8_t* const end = at + bytes.size();
  Screen s = Load();
  RoadCounts counts = road.counts();
  const std::uint8_t* next_tab = nullptr;
  while (at != end) {
    if (Road::kExpandsTabs && *at == kTab) {
      PutTab(s, counts, road);
      ++at;
      continue;
    }
    const Stretch stretch = BeginStretch(s, counts, road, at, end, next_tab);
    const std::uint8_t* const from = at;
    at = WriteStretch<Road>(s, counts, at, stretch.stop, end);
    if (stretch.counted) {
      counts.before_check -= static_cast<std::size_t>(at - from);
    } else {
      counts = stretch.after_check;
    }
  }
  Store(s);
  road.set_counts(counts);
}

template <ConsoleRoad Road>
inline void AnsiConsole::PutTab(Screen& s, RoadCounts& counts, Road& road) {
  Store(s);
  road.set_counts(counts);
  road.PutTab();
  s = Load();
  counts = road.counts();
}

template <ConsoleRoad Road>
inline AnsiConsole::Stretch AnsiConsole::BeginStretch(Screen& s, RoadCounts& counts, Road& road,
                                                      const std::uint8_t* at,
                                                      const std::uint8_t* end,
                                                      const std::uint8_t*& next_tab) {
  // The bytes up to the one DOS looks at the keyboard before are counted as they go. That one is
  // counted first, then the check runs, with everything where it belongs: the check may look at
  // the screen, and may even write to the console itself. Then the byte goes on to the driver
  // without being counted again, as the first of the next stretch when the check left the counts
  // as they were (then counting it again leaves them as they must be after it), or by itself
  // when the check wrote to the console.
  if (counts.before_check == 0) {
    const RoadCounts before = counts;
    counts.carpos = DosColumnAfter(counts.carpos, *at);
    Store(s);
    road.set_counts(counts);
    road.CheckKeyboard();
    s = Load();
    const RoadCounts after_check = road.counts();
    if (after_check.carpos != counts.carpos ||
        after_check.before_check != Road::kCheckInterval - 1) {
      counts = after_check;
      return {at + 1, false, after_check};
    }
    counts = {before.carpos, Road::kCheckInterval};
  }
  // A check ahead inside this write that will find nothing to act on is made now, where no one
  // can tell the difference, and the stretch goes on past it uncut. Not over a TAB, nor before
  // one: its blanks go down the road by themselves and count towards the check.
  while (counts.before_check < static_cast<std::size_t>(end - at)) {
    const std::uint8_t* check_byte = at + counts.before_check;
    if constexpr (Road::kExpandsTabs) {
      if (next_tab == nullptr || next_tab < at) {
        const std::uint8_t* tab = FindByte(at, static_cast<std::size_t>(end - at), kTab);
        next_tab = tab != nullptr ? tab : end;
      }
      if (next_tab <= check_byte) break;
    }
    if (!road.TakeInertCheck()) break;
    counts.before_check += Road::kCheckInterval;
  }
  return {at + std::min(static_cast<std::size_t>(end - at), counts.before_check), true, {}};
}

template <ConsoleRoad Road>
inline const std::uint8_t* AnsiConsole::WriteStretch(Screen& s, RoadCounts& counts,
                                                     const std::uint8_t* at,
                                                     const std::uint8_t* stop,
                                                     const std::uint8_t* end) {
  // The parser's state, in hand as well: only a sequence and the parser's own way change it.
  AnsiParser::State state = parser_.state();
  while (at != stop) {
    std::uint8_t byte = *at;
    if (state == AnsiParser::State::kText) [[likely]] {
      if (IsOrdinaryByte(byte)) {
        std::size_t n = GlyphRun(s, at, static_cast<std::size_t>(stop - at),
                                 static_cast<std::size_t>(end - at));
        counts.carpos = static_cast<std::uint8_t>(counts.carpos + n);
        at += n;
        // What ended the run comes next, most often the ESC of a sequence.
        if (at == stop) break;
        byte = *at;
        if (IsOrdinaryByte(byte)) continue;
      }
      if (byte == AnsiParser::kEsc) {
        AnsiParser::SequenceStep step =
            parser_.TakeSequence(at, static_cast<std::size_t>(stop - at));
        if (step.taken != 0) {
          // Every byte of the sequence counts a column for DOS, but for the ESC.
          counts.carpos = static_cast<std::uint8_t>(counts.carpos + step.taken - 1);
          at += step.taken;
          if (step.command != 0) {
            Command(s, parser_.command(step.command));
          } else {
            state = parser_.state();
          }
          continue;
        }
      } else if (AnsiParser::IsControl(byte)) {
        Control(s, byte);
        counts.carpos = DosColumnAfter(counts.carpos, byte);
        ++at;
        continue;
      } else if (!Road::kExpandsTabs || byte != kTab) {
        // The other control codes are glyphs to the driver; DOS does not count them.
        Glyph(s, byte);
        ++at;
        continue;
      }
    } else if (state != AnsiParser::State::kString) {
      // On with a sequence begun in the bytes before.
      AnsiParser::SequenceStep step = parser_.TakeSequence(at, static_cast<std::size_t>(stop - at));
      if (step.taken != 0) {
        counts.carpos = static_cast<std::uint8_t>(counts.carpos + step.taken);
        at += step.taken;
        if (step.command != 0) {
          Command(s, parser_.command(step.command));
          state = AnsiParser::State::kText;
        } else {
          state = AnsiParser::State::kParameters;
        }
        continue;
      }
    }
    if (Road::kExpandsTabs && byte == kTab) break;
    // Inside a sequence, any other byte goes the parser's own way.
    Store(s);
    parser_.Feed(byte, *this);
    s = Load();
    state = parser_.state();
    counts.carpos = DosColumnAfter(counts.carpos, byte);
    ++at;
  }
  return at;
}

}  // namespace pc
