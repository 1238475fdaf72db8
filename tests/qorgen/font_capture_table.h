#pragma once
// The glyphs the capture cuts from the font strip: for every code 1 to 49 the strip columns it
// takes and its width, and the glyph drawn from the strip directly, for tests that check the
// screen without trusting the capture.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "qorgen/font/glyph_font.h"

namespace qorgen_test {

struct CapturedGlyph {
  int code;
  int first_column;  // strip column of glyph column 1; 0 for a glyph of width 0
  int width;
};

// Letters, digits and "-" have two blank columns between them and are cut whole; from 38 on a
// run of three blank columns costs the next shape its first column.
constexpr std::array<CapturedGlyph, 49> kCaptureTable = {{
    {1, 1, 6},    {2, 9, 6},    {3, 17, 6},   {4, 25, 6},   {5, 33, 5},   {6, 40, 5},
    {7, 47, 6},   {8, 55, 6},   {9, 63, 2},   {10, 67, 6},  {11, 75, 7},  {12, 84, 5},
    {13, 91, 7},  {14, 100, 7}, {15, 109, 6}, {16, 117, 6}, {17, 125, 6}, {18, 133, 6},
    {19, 141, 6}, {20, 149, 6}, {21, 157, 6}, {22, 165, 6}, {23, 173, 8}, {24, 183, 6},
    {25, 191, 6}, {26, 199, 6}, {27, 207, 3}, {28, 212, 6}, {29, 220, 6}, {30, 228, 7},
    {31, 237, 6}, {32, 245, 6}, {33, 253, 6}, {34, 261, 6}, {35, 269, 6}, {36, 277, 6},
    {37, 285, 4}, {38, 0, 0},   {39, 293, 2}, {40, 297, 3}, {41, 0, 0},   {42, 304, 1},
    {43, 0, 0},   {44, 0, 0},   {45, 0, 0},   {46, 0, 0},   {47, 0, 0},   {48, 0, 0},
    {49, 0, 0},
}};

// Pixel (column, row) of a captured letter, digit or "-" (columns 1 to width, rows 1 to 9), as
// the strip holds it.
inline std::uint8_t StripGlyphPixel(GlyphCode code, int column, int row) {
  const CapturedGlyph& g = kCaptureTable[code - 1];
  return FontStrip[(row - 1) * kStripColumns + (g.first_column + column - 1) - 1];
}

inline int CapturedWidth(GlyphCode code) {
  return kCaptureTable[code - 1].width;
}

// Draws a captured glyph with its box's corner at (x, y) into a 320-wide screen, as the font
// draws it: every pixel of the box, background included.
template <typename Screen>
void DrawStripGlyph(Screen& screen, int x, int y, GlyphCode code) {
  for (int i = 1; i <= CapturedWidth(code); ++i)
    for (int j = 1; j <= 9; ++j) screen[(y + j) * 320 + x + i] = StripGlyphPixel(code, i, j);
}

// Draws a line of glyph codes as a text line does: 2 blank columns after every glyph.
template <typename Screen>
void DrawStripText(Screen& screen, int x, int y, std::initializer_list<GlyphCode> codes) {
  int pen = x;
  for (GlyphCode code : codes) {
    DrawStripGlyph(screen, pen, y, code);
    pen += CapturedWidth(code) + 2;
  }
}

}  // namespace qorgen_test
