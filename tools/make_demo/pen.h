// AnsiPen writes the bytes of an art file for DOS character output and follows, cell for cell,
// what the ANSI console driver makes of them: the cursor with its immediate wrap at column 80,
// the scroll at the last row, the saved position and the attribute set by SGR.
//
// It uses only what every driver the files meet agrees on: CR LF line ends (a lone LF is a line
// feed without carriage return on the PC, CR LF elsewhere), SGR 0, 1, 5, 30-37 and 40-47 with
// the colour codes last (after a bare SGR 0 some drivers leave the cells' old colours), cursor
// positions within the first 25 rows, no TAB (DOS expands it by its own count), and none of the
// bytes the driver or the viewer act on instead of drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/make_demo/canvas.h"

namespace make_demo {

class AnsiPen {
 public:
  // A screen of `rows` rows; the file starts on a screen whose state is not known.
  explicit AnsiPen(int rows);

  // SGR for `attribute`, then ESC[2J: all cells blank in that attribute, cursor home.
  void ClearScreen(std::uint8_t attribute);
  // The SGR that makes `target` the current attribute (nothing when it already is).
  void SetAttribute(std::uint8_t target);
  // One glyph in the current attribute at the cursor.
  void Put(std::uint8_t code);
  void Put(Cell cell) {
    SetAttribute(cell.attribute);
    Put(cell.code);
  }
  void Text(std::string_view utf8);  // CP437 glyphs of UTF-8 text, in the current attribute
  void NewLine();                    // CR LF
  void MoveTo(int row, int col);     // ESC[r;cH
  void Up(int n);                    // ESC[nA
  void Down(int n);                  // ESC[nB
  void Right(int n);                 // ESC[nC
  void Left(int n);                  // ESC[nD
  void Save();                       // ESC[s
  void Restore();                    // ESC[u
  // The closing SGR 0, so that what follows the file starts in light grey.
  void Finish();
  // Bytes beyond the picture (after a Ctrl-Z); they never reach the screen.
  void AppendUnshown(std::string_view bytes) { bytes_.append(bytes); }

  int row() const { return row_; }
  int col() const { return col_; }
  std::uint8_t attribute() const { return attribute_.value_or(0x07); }
  const std::string& bytes() const { return bytes_; }
  const Canvas& screen() const { return screen_; }
  // Whether a cell shows blanks a scroll brought in while the attribute had a background or
  // blink: drivers fill such a row either in that attribute or in light grey.
  bool IsUncertain(int row, int col) const;
  // Throws unless the screen shows `art` (blanks compared by their background) and no cell is
  // uncertain.
  void ExpectScreen(const Canvas& art, int first_row = 1) const;

 private:
  void Emit(std::string_view s) { bytes_.append(s); }
  void Sequence(int n, char command);
  void LineFeed();

  int rows_;
  int row_ = 1, col_ = 1;
  int saved_row_ = 1, saved_col_ = 1;
  std::optional<std::uint8_t> attribute_;
  std::string bytes_;
  Canvas screen_;
  std::vector<bool> uncertain_;
};

// Writes `art` row by row from the cursor: each row up to its last cell that is not a blank on
// black, then CR LF; a row of 80 cells wraps by itself and gets no line end.
void WriteRows(const Canvas& art, AnsiPen& pen);

// Whether two cells look the same: blanks by their background, everything else exactly.
bool LooksSame(const Cell& a, const Cell& b);

}  // namespace make_demo
