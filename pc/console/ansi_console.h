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
  void Write(std::uint8_t byte);
  // A device write: the bytes in order, exactly as if written one by one.
  void Write(std::span<const std::uint8_t> bytes);
  // The bytes in order as they come down `road`, exactly as if each went down it by itself, with
  // the road's counts and checks at the same bytes: runs of ordinary bytes go into screen memory a
  // run at a time, the common sequences (ESC [ numbers ; ... command) are parsed at once. It is
  // defined in ansi_console_rules.h and made for the two roads there are: the driver alone
  // (ansi_console.cpp) and DOS's (dos_output.cpp).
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
  void OnGlyph(std::uint8_t byte);
  void OnControl(std::uint8_t byte);
  void OnCommand(const AnsiCommand& command);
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

  // The steps of a write down a road (Write above), each inline in it.
  //
  // How the stretch of bytes that begins at a byte goes: counted as it goes (the bytes up to the
  // next look at the keyboard, past the looks taken early) or, when the look before the first
  // byte wrote to the console, that byte alone and the counts as the look left them.
  struct Stretch {
    const std::uint8_t* stop;
    bool counted;
    RoadCounts after_check;  // when not counted
  };
  // DOS's blanks for the TAB at the cursor, each down the road by itself.
  template <ConsoleRoad Road>
  [[gnu::always_inline]] void PutTab(Screen& s, RoadCounts& counts, Road& road);
  // The look due before the byte at `at` (if one is), then the looks ahead that will find
  // nothing, taken now; where the stretch from `at` stops. `next_tab` keeps the first TAB from
  // where the last scan for one began, or `end`; none yet scanned for.
  template <ConsoleRoad Road>
  [[gnu::always_inline]] Stretch BeginStretch(Screen& s, RoadCounts& counts, Road& road,
                                              const std::uint8_t* at, const std::uint8_t* end,
                                              const std::uint8_t*& next_tab);
  // The bytes from `at` up to `stop`, no look among them: runs of text, sequences, control
  // bytes. Stops early at a TAB DOS expands. Returns where it stopped; `end` bounds what may be
  // read ahead.
  template <ConsoleRoad Road>
  [[gnu::always_inline]] const std::uint8_t* WriteStretch(Screen& s, RoadCounts& counts,
                                                          const std::uint8_t* at,
                                                          const std::uint8_t* stop,
                                                          const std::uint8_t* end);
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

}  // namespace pc
