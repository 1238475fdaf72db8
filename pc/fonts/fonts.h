#pragma once
// The text-mode fonts of the emulated VGA: the 256 glyphs of code page 437, 8 dots wide, 16 rows
// high for the 80x25 text mode and 8 rows high for 80x50. The glyphs live in font8x16.txt and
// font8x8.txt beside this file and are turned into C++ at build time.

#include <array>
#include <cstdint>

namespace pc {

// Glyph c, row r is byte c * height + r; bit 7 is the leftmost of the 8 dots.
const std::array<std::uint8_t, 256 * 16>& Font8x16();
const std::array<std::uint8_t, 256 * 8>& Font8x8();

}  // namespace pc
