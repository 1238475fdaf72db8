#pragma once
// The ANSI console driver: the device DOS character output ends in, drawing through the video BIOS.
//
// BIOS calls it makes (pc::Vga): INT 10h AH=02h cursor position, AH=09h character and attribute
// (one cell, CX=1), AH=0Eh teletype (the bell, and the line feed outside text modes), AH=06h
// scroll up (erasing the screen and the rest of a line), AH=00h mode set (ESC[=3h). Scrolling in
// text mode it does itself, moving the rows in screen memory (segment 0xB800).
// It reads the BIOS data area for every byte: video mode (0040:0049), columns (0040:004A), active
// page (0040:0062), that page's cursor (0040:0050) and the row count (0040:0084 + 1). The driver
// keeps no cursor of its own, so cursor moves a program makes through the BIOS are honoured, and
// it follows the BIOS row count: in 50-line mode, text scrolls at row 50.
//
// Its own state (attribute, wrap switch, saved position, parser state) is set at load and kept
// until the machine is switched off: no mode set or program start resets it, so the last colour of
// one file colours the first characters of the next.
//
// Keyboard-side sequences are parsed whole and discarded: a key reassignment (ESC[...p) defines
// nothing, a status request (ESC[6n) gets no reply anywhere, ESC[0q / ESC[1q switch nothing. Video
// modes other than 2, 3 and the wrap switch 7 (ESC[=Nh / ESC[=Nl) are swallowed: they are not part
// of this text console.
//
// How this file is laid out: what the driver does with each byte lives once, in the rules below
// that work on a Screen (Glyph, Control, Command and what they call): the BIOS data as it stands,
// held in hand. A byte written by itself (the parser's actions) reads the BIOS into a Screen, goes
// through a rule and writes it back. A write of many bytes (Write) reads it once and goes through
// the same rules for all of them, writing it back only before anything else could look at it (a
// BIOS call other than writing cells, DOS's look at the keyboard, the end of the write), and reads
// it again after; what differs is only how fast runs of text and the common sequences get to the
// rules.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>

#include "pc/console/ansi_parser.h"
#include "pc/console/ordinary_bytes.h"
#include "pc/vga.h"

namespace pc {

// What a write through DOS's road (dos_output.h) adds to the driver's work: DOS's column count and
// its look at the keyboard. The driver written to alone has neither.
struct RoadCounts {
  std::uint8_t carpos = 0;
  // How many bytes go on to the driver before the one DOS looks at the keyboard before.
  std::size_t before_check = std::numeric_limits<std::size_t>::max();
};

// The road a write comes down: its counts, its look at the keyboard every kCheckInterval bytes
// (which takes the counts as they stand and leaves them for the next byte), and its TAB
// expansion, where DOS sends blanks instead of the TAB (each blank down the road by itself).
template <class T>
concept ConsoleRoad = requires(T& road, const T& c, RoadCounts counts) {
  { T::kExpandsTabs } -> std::convertible_to<bool>;
  { T::kCheckInterval } -> std::convertible_to<std::size_t>;
  { c.counts() } -> std::same_as<RoadCounts>;
  road.set_counts(counts);
  road.CheckKeyboard();
  { road.TakeInertCheck() } -> std::same_as<bool>;
  road.PutTab();
};

class AnsiConsole {
 public:
  static constexpr std::uint8_t kLoadAttribute = 0x07;

  explicit AnsiConsole(Vga& vga) : vga_(vga) {}

  // One byte of output (INT 29h).
  void Write(std::uint8_t byte) { parser_.Feed(byte, *this); }
  // A device write: the bytes in order, exactly as if written one by one.
  void Write(std::span<const std::uint8_t> bytes) {
    Alone alone;
    Write(bytes, alone);
  }
  // The bytes in order as they come down `road`, exactly as if each went down it by itself, with
  // the road's counts and checks at the same bytes: runs of ordinary bytes go into screen memory a
  // run at a time, the common sequences (ESC [ numbers ; ... command) are parsed at once.
  template <ConsoleRoad Road>
  void Write(std::span<const std::uint8_t> bytes, Road& road);

  // The attribute of written characters, of the scroll fill and of erased cells (SGR sets it).
  std::uint8_t attribute() const { return attribute_; }
  // ESC[7h: a character in the last column moves the cursor on to the next row at once.
  bool is_wrap_on() const { return wrap_on_; }
  // What the row a scroll brings in is blanked in: the attribute (the driver's own way, so a
  // coloured background runs on into the new row), or light grey on black whatever the colour.
  void set_black_scroll_fill(bool black) { black_scroll_fill_ = black; }
  bool is_scroll_fill_black() const { return black_scroll_fill_; }
  // The rows scrolls have brought in, and those of them blanked with a background (or the blink
  // bit, a bright background in iCE colours) that shows: a bar where an editor shows black.
  std::uint64_t scrolled_in_rows() const { return scrolled_in_rows_; }
  std::uint64_t coloured_fill_rows() const { return coloured_fill_rows_; }
  AnsiParser::State parser_state() const { return parser_.state(); }

  // The parser's actions (AnsiHandler), for the parser only.
  void OnGlyph(std::uint8_t byte) {
    Screen s = Load();
    Glyph(s, byte);
    Store(s);
  }
  void OnControl(std::uint8_t byte) {
    Screen s = Load();
    Control(s, byte);
    Store(s);
  }
  void OnCommand(const AnsiCommand& command) {
    Screen s = Load();
    Command(s, command);
    Store(s);
  }
  void OnDropped() {}

 private:
  static constexpr std::uint8_t kTab = 0x09;

  // The driver written to alone: no counts, no checks, and a TAB is a glyph.
  struct Alone {
    static constexpr bool kExpandsTabs = false;
    static constexpr std::size_t kCheckInterval = std::numeric_limits<std::size_t>::max();
    RoadCounts counts() const { return {}; }
    void set_counts(RoadCounts) {}
    void CheckKeyboard() {}
    bool TakeInertCheck() { return false; }
    void PutTab() {}
  };

  // What the BIOS says about the screen the driver writes on, in hand.
  struct Screen {
    std::uint8_t* cells;  // the active page's block (Vga::ActivePageCells), or none
    int page;
    int columns;
    int rows;
    std::uint8_t column;  // the cursor, kept in bytes as the BIOS keeps it
    std::uint8_t row;
    std::uint8_t attribute;
    bool moved;  // the cursor was set since the BIOS was read
  };
  [[gnu::always_inline]] Screen Load() const {
    const BiosVideoData& bios = vga_.bios();
    int page = bios.active_page & 7;
    return Screen{vga_.ActivePageCells(),
                  page,
                  bios.columns,
                  bios.rows_minus_one + 1,
                  bios.cursor_column(page),
                  bios.cursor_row(page),
                  attribute_,
                  false};
  }
  // The cursor to the BIOS (INT 10h AH=02h, which moves the CRTC cursor too) if it was set.
  [[gnu::always_inline]] void Store(Screen& s) {
    if (s.moved) vga_.SetCursorPosition(s.page, s.column, s.row);
    s.moved = false;
    attribute_ = s.attribute;
  }
  [[gnu::always_inline]] static void MoveTo(Screen& s, int column, int row) {
    s.column = static_cast<std::uint8_t>(column);
    s.row = static_cast<std::uint8_t>(row);
    s.moved = true;
  }

  // The rules. Those a write meets all the time are inline wherever they are used, so that its
  // Screen stays in registers and out of the memory its cells are written to; the others work on
  // the BIOS itself, out of line, the Screen written back before and read again after.
  //
  // A glyph at the cursor (INT 10h AH=09h), then the cursor one column on (AH=02h).
  [[gnu::always_inline]] void Glyph(Screen& s, std::uint8_t byte);
  // The ordinary bytes `bytes[0, size)` starts with that fit on the cursor's row before its last
  // column, at once, as Glyph leaves them one by one, or the first alone (Glyph) when none fits or
  // the cursor has no cell in the page's block (it lies below the last row, or there is no block).
  // Returns how many it took, at least one. `readable` bytes (at least `size`) may be read.
  [[gnu::always_inline]] std::size_t GlyphRun(Screen& s, const std::uint8_t* bytes,
                                              std::size_t size, std::size_t readable);
  // CR, LF, BS, BEL.
  [[gnu::always_inline]] void Control(Screen& s, std::uint8_t byte);
  [[gnu::always_inline]] void Command(Screen& s, const AnsiCommand& command);
  // One row down, to `column`, scrolling when it passes the last row.
  [[gnu::always_inline]] void LineFeed(Screen& s, int column);
  [[gnu::always_inline]] void CursorPosition(Screen& s, const AnsiCommand& command);
  [[gnu::always_inline]] void CursorMove(Screen& s, const AnsiCommand& command);
  // The line feed from the last row outside text modes, to `column` of that row.
  void TeletypeLineFeed(int column);
  // J K h l.
  void OtherCommand(const AnsiCommand& command);
  void EraseScreen(Screen& s);
  void EraseLine(Screen& s);
  void SetMode(Screen& s, const AnsiCommand& command, bool set);

  Vga& vga_;
  AnsiParser parser_;
  std::uint8_t attribute_ = kLoadAttribute;
  bool wrap_on_ = true;
  bool black_scroll_fill_ = false;
  std::uint64_t scrolled_in_rows_ = 0;
  std::uint64_t coloured_fill_rows_ = 0;
  std::uint8_t saved_column_ = 0;
  std::uint8_t saved_row_ = 0;
};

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

template <ConsoleRoad Road>
void AnsiConsole::Write(std::span<const std::uint8_t> bytes, Road& road) {
  const std::uint8_t* at = bytes.data();
  const std::uint8_t* const end = at + bytes.size();
  Screen s = Load();
  RoadCounts counts = road.counts();
  // The first TAB from where the last scan for one began, or the end; none yet scanned for. Once
  // passed, the scan begins again from there: no byte is scanned twice.
  const std::uint8_t* next_tab = nullptr;
  while (at != end) {
    if (Road::kExpandsTabs && *at == kTab) {
      Store(s);
      road.set_counts(counts);
      road.PutTab();
      s = Load();
      counts = road.counts();
      ++at;
      continue;
    }
    // The bytes up to the one DOS looks at the keyboard before are counted as they go. That one
    // is counted first, then the check runs, with everything where it belongs: the check may
    // look at the screen, and may even write to the console itself. Then the byte goes on to the
    // driver without being counted again, as the first of the next stretch when the check left
    // the counts as they were (then counting it again leaves them as they must be after it), or
    // by itself when the check wrote to the console.
    const std::uint8_t* stop;
    bool counted = true;
    RoadCounts after_check;
    if (counts.before_check == 0) {
      RoadCounts before = counts;
      counts.carpos = DosColumnAfter(counts.carpos, *at);
      Store(s);
      road.set_counts(counts);
      road.CheckKeyboard();
      s = Load();
      after_check = road.counts();
      if (after_check.carpos == counts.carpos &&
          after_check.before_check == Road::kCheckInterval - 1) {
        counts = {before.carpos, Road::kCheckInterval};
      } else {
        counts = after_check;
        counted = false;
      }
    }
    if (counted) {
      // A check ahead inside this write that will find nothing to act on is made now, where no
      // one can tell the difference, and the stretch goes on past it uncut. Not over a TAB, nor
      // before one: its blanks go down the road by themselves and count towards the check.
      while (counts.before_check < static_cast<std::size_t>(end - at)) {
        const std::uint8_t* check_byte = at + counts.before_check;
        if constexpr (Road::kExpandsTabs) {
          if (next_tab == nullptr || next_tab < at) {
            const void* tab = std::memchr(at, kTab, static_cast<std::size_t>(end - at));
            next_tab = tab != nullptr ? static_cast<const std::uint8_t*>(tab) : end;
          }
          if (next_tab <= check_byte) break;
        }
        if (!road.TakeInertCheck()) break;
        counts.before_check += Road::kCheckInterval;
      }
      stop = at + std::min(static_cast<std::size_t>(end - at), counts.before_check);
    } else {
      stop = at + 1;
    }
    const std::uint8_t* from = at;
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
        AnsiParser::SequenceStep step =
            parser_.TakeSequence(at, static_cast<std::size_t>(stop - at));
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
    if (counted) {
      counts.before_check -= static_cast<std::size_t>(at - from);
    } else {
      counts = after_check;
    }
  }
  Store(s);
  road.set_counts(counts);
}

}  // namespace pc
