#pragma once
// Characters 0xB0-0xDF of the text fonts, drawn by rule to the VGA character cell rather than
// taken from any font: the shades, the box-drawing lines and the blocks.
//
// The cell is 8 stored dots wide; a VGA shows it 9 dots wide in text mode and for 0xC0-0xDF repeats
// dot 7 into dot 8. Every character that connects to the right lies in 0xC0-0xDF, so a line that
// reaches dot 7 reaches the neighbouring cell; every character in 0xB0-0xBF leaves dot 8 blank.
//
// Lines are one dot thick and run through the middle of the 9-dot cell:
//   vertical   single at dot 4 (the middle of dots 0-8), double at dots 3 and 5;
//   horizontal single at row height/2 - 1 (7 of 16, 3 of 8), double one row above and below it.
// Each arm of a character runs from its edge of the cell to the join, and the join depends on what
// the arm meets (seen from the arm; "near" is the line of a double pair on the arm's own side):
//   - nothing, or a single line across: the arm ends at the centre line, so the lines touch;
//   - a double pair across, the arm single: it stops at the near line where the pair runs on
//     through (a T), crosses the pair where the arm on its other side goes on too (a cross), and
//     reaches the far line where the pair turns (a corner);
//   - a double pair across, the arm double: each of its two lines stops at the near line of the
//     pair when the perpendicular arm on that line's side is there, and reaches the far line when
//     it is not, so double corners, tees and crosses nest one inside the other.
// Shades are regular patterns, the same in every pair of rows: light 1/4 of the dots (0x88, 0x22),
// medium 1/2 (0xAA, 0x55), dark 3/4 (the inverse of light). Blocks are exact halves of the 8 by
// `height` cell.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fontconv {

enum class Line : std::uint8_t { kNone, kSingle, kDouble };

struct BoxArms {
  Line up, down, left, right;
};

// The sides a box-drawing character connects, single or double; none for other codes.
std::optional<BoxArms> BoxArmsOf(int code);

// True for the codes drawn by rule: 0xB0-0xDF.
bool IsRuleDrawn(int code);

// The rows of a rule-drawn character in a cell `height` rows high (8 or 16).
std::vector<std::uint8_t> DrawByRule(int code, int height);

// The rule and the table of box-drawing characters in words, for a font table's header comment;
// the first line is the one a table's rule section starts with.
std::vector<std::string> DescribeRule(int height);

}  // namespace fontconv
