#pragma once
// Text lines and the mappings between characters and glyph codes.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "qorgen/font/glyph_font.h"

// 40 glyph codes; elements 1 to 30 are drawn as one line.
using TextLine = std::array<GlyphCode, 40>;

// The one line that the title, the menu and PrintText fill before drawing.
extern TextLine Line;

void DrawText(std::int16_t x, std::int16_t y, TextLine line);
void EraseText(std::int16_t x, std::int16_t y, TextLine line);
void PrintText(std::int16_t x, std::int16_t y, std::string_view text);
GlyphCode CharToGlyph(char c);
// The character of a stored glyph code; none for 0 and the codes without one.
std::optional<char> GlyphToChar(GlyphCode code);
void ClearBand(std::int16_t y);
