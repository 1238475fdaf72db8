// The picture font: glyphs cut at start-up from the font strip and drawn pixel by pixel into the
// mode 0x13 frame buffer at segment 0xA000.

#include "qorgen/font/glyph_font.h"

#include "qorgen/services/services.h"

std::array<Glyph, 102> GlyphFont;

namespace {

constexpr int kGlyphRows = 9;
constexpr int kScreenWidth = 320;

constexpr GlyphCode kLetterI = 9;
constexpr GlyphCode kQuestionMark = 41;
constexpr GlyphCode kComma = 42;
constexpr GlyphCode kExclamationMark = 43;
constexpr GlyphCode kFullStop = 44;

struct Pixel {
  int column, row;
  std::uint8_t colour;
};

void Blank(Glyph& glyph) {
  for (auto& column : glyph.pixels) column.fill(0);
}

template <std::size_t N>
void Set(Glyph& glyph, const Pixel (&pixels)[N]) {
  for (const Pixel& p : pixels) glyph.pixels[p.column][p.row] = p.colour;
}

}  // namespace

void PutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour) {
  // The offset is a 16-bit register: it wraps inside the segment, as on the PC.
  const auto offset = static_cast<std::uint16_t>(y * kScreenWidth + x);
  FrameBuffer()[offset] = colour;
}

std::uint8_t ReadStripPixel(int x, int y) {
  return FontStrip[y * kStripColumns + (x - 1)];
}

void CaptureFont() {
  GlyphCode code = 1;
  int col = 1;
  int x = 1;
  for (;;) {
    bool any = false;
    for (int y = 0; y < kGlyphRows; ++y) {
      const std::uint8_t v = ReadStripPixel(x, y);
      GlyphFont[code].pixels[col][y + 1] = v;
      any = any || v != 0;
    }
    if (!any) {
      // A blank column ends the glyph, and the strip column after it is passed over.
      GlyphFont[code].width = static_cast<std::uint8_t>(col - 1);
      ++code;
      ++x;
      col = 0;
    }
    ++col;
    if (x >= kStripColumns) break;
    ++x;
  }
}

void BuildPunctuationGlyphs() {
  Glyph& question = GlyphFont[kQuestionMark];
  Blank(question);
  question.width = 5;
  Set(question, {{2, 1, 79},
                 {3, 1, 79},
                 {4, 1, 79},
                 {1, 2, 77},
                 {4, 2, 77},
                 {5, 2, 77},
                 {4, 3, 76},
                 {5, 3, 76},
                 {3, 4, 74},
                 {4, 4, 74},
                 {2, 5, 72},
                 {3, 5, 72},
                 {2, 6, 71},
                 {3, 6, 71},
                 {2, 8, 67},
                 {3, 8, 67},
                 {2, 9, 66},
                 {3, 9, 66}});

  GlyphFont[kTypedSpace].width = 6;

  Glyph& comma = GlyphFont[kComma];
  Blank(comma);
  Set(comma, {{1, 9, 66}, {2, 9, 66}, {2, 8, 67}});
  comma.width = 5;

  Glyph& exclamation = GlyphFont[kExclamationMark];
  exclamation.pixels = GlyphFont[kLetterI].pixels;
  Set(exclamation, {{1, 7, 0}, {2, 7, 0}});
  exclamation.width = GlyphFont[kLetterI].width;

  Glyph& stop = GlyphFont[kFullStop];
  stop.pixels = comma.pixels;
  Set(stop, {{1, 8, 67}});
  stop.width = 5;
}

void DrawGlyph(std::int16_t x, std::int16_t y, GlyphCode code) {
  const std::uint8_t w = GlyphWidth(code);
  for (int i = 1; i <= w; ++i)
    for (int j = 1; j <= kGlyphRows; ++j)
      PutPixel(static_cast<std::int16_t>(x + i), static_cast<std::int16_t>(y + j),
               GlyphFont[code].pixels[i][j]);
}

void EraseGlyph(std::int16_t x, std::int16_t y, GlyphCode code) {
  const std::uint8_t w = GlyphWidth(code);
  for (int i = 1; i <= w; ++i)
    for (int j = 1; j <= kGlyphRows; ++j)
      PutPixel(static_cast<std::int16_t>(x + i), static_cast<std::int16_t>(y + j), 0);
}
