#pragma once
// A picture of a font table for looking at it: the 256 glyphs in a 16 by 16 grid, then sample
// text and boxes set cell against cell as a VGA shows them (9 dots wide, 0xC0-0xDF repeating their
// 8th column), so box joins and legibility can be judged.

#include <string>

#include "tools/fonttable/font_table.h"

namespace fontconv {

// Writes the picture as a PNG; on failure returns false and says why in `error`.
bool WriteSheet(const fonttable::Table& table, const std::string& path, std::string& error);

}  // namespace fontconv
