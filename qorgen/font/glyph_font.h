#pragma once
// The picture font: glyphs cut at start-up from the font strip, drawn through PutPixel.

#include <array>
#include <cstdint>

// A glyph of the picture font (1-26 letters, 27-36 digits 1-9 and 0, 37 "-", 41 "?", 42 ",",
// 43 "!", 44 ".", 47 a typed space, 0 a blank position) or a line-editor control (100 end of
// entry, 101 erase).
using GlyphCode = std::uint8_t;

constexpr GlyphCode kEndOfEntry = 100;
constexpr GlyphCode kErase = 101;
constexpr GlyphCode kTypedSpace = 47;

struct Glyph {
  std::uint8_t width = 0;  // columns, 0 to 9; 0 draws nothing
  // pixels[column][row], both 1 to 9 (index 0 unused); palette indices, 0 is background.
  std::array<std::array<std::uint8_t, 10>, 10> pixels{};
};

extern std::array<Glyph, 102> GlyphFont;

// The strip the font is cut from: 9 rows (0 to 8) of 320 palette indices (columns 1 to 320), row
// after row; 0 is blank.
constexpr int kStripColumns = 320;
constexpr int kStripRows = 9;
extern const std::array<std::uint8_t, kStripColumns * kStripRows> FontStrip;

void PutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour);
// x from 1 to 320, y from 0 to 8.
std::uint8_t ReadStripPixel(int x, int y);
void CaptureFont();
void BuildPunctuationGlyphs();
void DrawGlyph(std::int16_t x, std::int16_t y, GlyphCode code);
void EraseGlyph(std::int16_t x, std::int16_t y, GlyphCode code);
inline std::uint8_t GlyphWidth(GlyphCode code) {
  return code < GlyphFont.size() ? GlyphFont[code].width : 0;
}
