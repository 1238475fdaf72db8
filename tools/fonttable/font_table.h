#pragma once
// The readable form of a text-mode font: what a font table file holds, how it is read (with the
// line of the first fault) and how it is written back.
//
// A table holds the 256 glyphs of a CP437 font, 8 dots wide and `height` rows high, in code order.
// Each glyph is a header line `0xHH U+XXXX NAME` (the code, the Unicode character it shows, its
// name) followed by `height` rows of exactly 8 characters, '#' for a dot and '.' for none, the
// leftmost character being bit 7 of the row's byte. Lines starting with ';' are comments and blank
// lines are skipped, anywhere in the file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fonttable {

struct Glyph {
  std::uint32_t code_point = 0;
  std::string name;
  std::vector<std::uint8_t> rows;  // one byte per row, bit 7 the leftmost dot
};

struct Table {
  int height = 0;
  // The comment lines before the first glyph, without their "; ". Later comments are read past
  // and not kept.
  std::vector<std::string> comments;
  std::array<Glyph, 256> glyphs;
};

struct ParseResult {
  std::optional<Table> table;  // empty when the text is not a well-formed table
  int line = 0;                // the line of the fault (1-based)
  std::string message;         // what is wrong there
};

// Reads a table of glyphs `height` rows high.
ParseResult ParseTable(std::string_view text, int height);

// Writes a table in the form ParseTable reads.
std::string FormatTable(const Table& table);

// The Unicode character and name a CP437 code shows, as the header line gives them.
std::string HeaderLine(int code, const Glyph& glyph);

}  // namespace fonttable
