#pragma once
// The ANSI console driver: the device DOS character output ends in, drawing through the video BIOS.
//
// BIOS calls it makes (pc::Vga): INT 10h AH=02h cursor position, AH=09h character and attribute
// (one cell, CX=1), AH=0Eh teletype (the bell, and the line feed outside text modes), AH=06h
// scroll up (erasing the screen and the rest of a line), AH=00h mode set (ESC[=3h). Scrolling in
// text mode it does itself, moving the rows in screen memory (segment 0xB800).
// It reads the BIOS data area for every byte (for every run of ordinary bytes, see Write): video
// mode (0040:0049), columns (0040:004A), active page (0040:0062), that page's cursor (0040:0050)
// and the row count (0040:0084 + 1). The driver keeps no cursor of its own, so cursor moves a
// program makes through the BIOS are honoured, and it follows the BIOS row count: in 50-line mode,
// text scrolls at row 50.
//
// Its own state (attribute, wrap switch, saved position, parser state) is set at load and kept
// until the machine is switched off: no mode set or program start resets it, so the last colour of
// one file colours the first characters of the next.
//
// Keyboard-side sequences are parsed whole and discarded: a key reassignment (ESC[...p) defines
// nothing, a status request (ESC[6n) gets no reply anywhere, ESC[0q / ESC[1q switch nothing. Video
// modes other than 2, 3 and the wrap switch 7 (ESC[=Nh / ESC[=Nl) are swallowed: they are not part
// of this text console.

#include <cstdint>
#include <span>

#include "pc/console/ansi_parser.h"
#include "pc/vga.h"

namespace pc {

class AnsiConsole {
 public:
  static constexpr std::uint8_t kLoadAttribute = 0x07;

  explicit AnsiConsole(Vga& vga) : vga_(vga) {}

  // One byte of output (INT 29h).
  void Write(std::uint8_t byte) { parser_.Feed(byte, *this); }
  // A device write: the bytes in order, exactly as if written one by one, but runs of ordinary
  // text go into screen memory a run at a time (WriteGlyphRun).
  void Write(std::span<const std::uint8_t> bytes);

  // The ordinary bytes (ordinary_bytes.h) at the start of `bytes[0, size)` that fit on the
  // cursor's row before its last column, when the parser is in ordinary text: written to screen
  // memory in one go and the cursor moved once, as the glyph-by-glyph way leaves them. Returns how
  // many bytes it took; 0 when the next byte has to go the byte-by-byte way (it needs attention,
  // the parser is inside a sequence, the cursor is in the last column, or the cells would wrap
  // around the end of screen memory).
  std::size_t WriteGlyphRun(const std::uint8_t* bytes, std::size_t size);
  // A sequence ESC [ numbers ; ... command at the start of `bytes[0, size)`, or the rest of one
  // begun before, parsed and run at once (AnsiParser::FeedSequence); returns how many bytes it
  // took, 0 when there is none.
  std::size_t WriteSequence(const std::uint8_t* bytes, std::size_t size) {
    return parser_.FeedSequence(bytes, size, *this);
  }

  // The attribute of written characters, of the scroll fill and of erased cells (SGR sets it).
  std::uint8_t attribute() const { return attribute_; }
  // ESC[7h: a character in the last column moves the cursor on to the next row at once.
  bool is_wrap_on() const { return wrap_on_; }
  AnsiParser::State parser_state() const { return parser_.state(); }

  // The parser's actions (AnsiHandler), for the parser only.
  //
  // A glyph at the cursor (INT 10h AH=09h), then the cursor one column on (AH=02h). Inline, as
  // most bytes of an art file take this way.
  void OnGlyph(std::uint8_t byte) {
    const BiosVideoData& bios = vga_.bios();
    int page = bios.active_page & 7;
    int column = bios.cursor_column(page) + 1;
    int row = bios.cursor_row(page);
    int columns = bios.columns;
    vga_.WriteCharacter(page, byte, attribute_, 1);
    if (column < columns) {
      vga_.SetCursorPosition(page, column, row);
    } else {
      AfterLastColumn();
    }
  }
  void OnControl(std::uint8_t byte);
  void OnCommand(const AnsiCommand& command);
  void OnDropped() {}

 private:
  // What the BIOS says at the moment a byte arrives.
  struct Screen {
    int page;
    int columns;
    int rows;
    int column;
    int row;
  };
  Screen ReadBios() const;
  void MoveTo(const Screen& s, int column, int row) { vga_.SetCursorPosition(s.page, column, row); }
  // One row down from `s.row`, scrolling when it passes the last row.
  void LineFeed(const Screen& s, int column);
  // The cursor was in the last column when a glyph was written there.
  void AfterLastColumn();

  void CursorPosition(const AnsiCommand& command);
  void CursorMove(const AnsiCommand& command);
  void EraseScreen();
  void EraseLine();
  void SelectGraphicRendition(const AnsiCommand& command);
  void SetMode(const AnsiCommand& command, bool set);
  void RestorePosition();

  Vga& vga_;
  AnsiParser parser_;
  std::uint8_t attribute_ = kLoadAttribute;
  bool wrap_on_ = true;
  int saved_column_ = 0;
  int saved_row_ = 0;
};

}  // namespace pc
