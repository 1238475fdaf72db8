#pragma once
// A reader for the Linux console's PSF fonts of version 1, gzip-compressed or not: the glyphs
// 8 dots wide, looked up by the Unicode characters the font's own table says each one shows.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontconv {

struct PsfFont {
  int height = 0;
  std::map<char32_t, std::vector<std::uint8_t>> glyphs;  // one byte per row, bit 7 leftmost
};

// Reads the font at `path`; on failure returns false and says why in `error`. A font with no
// Unicode table is refused: its glyphs could not be found by character.
bool LoadPsf(const std::string& path, PsfFont& font, std::string& error);

}  // namespace fontconv
