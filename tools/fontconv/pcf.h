#pragma once
// A reader for X11 PCF bitmap fonts (gzip-compressed or not): the font's ascent and descent, and
// each glyph's bitmap and placement, looked up by Unicode code point for a font encoded in
// ISO 10646.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fontconv {

struct PcfGlyph {
  int left = 0;    // left side bearing: the first column of the bitmap in the cell
  int ascent = 0;  // rows of the bitmap above the baseline
  int width = 0;   // bitmap columns
  int height = 0;  // bitmap rows
  std::vector<std::vector<bool>> dots;  // [row][column]
};

struct PcfFont {
  int ascent = 0;
  int descent = 0;
  std::map<std::uint32_t, PcfGlyph> glyphs;  // by code point
};

// Reads the font at `path`; on failure returns false and says why in `error`.
bool LoadPcf(const std::string& path, PcfFont& font, std::string& error);

}  // namespace fontconv
