#pragma once
// The two line editors: keys are read one at a time, each accepted glyph drawn at once and kept
// in the EditBuffer.

#include <array>
#include <cstdint>

#include "qorgen/font/glyph_font.h"

// Positions 1 to 100 (index 0 unused); the first typed code stands in position 2.
using EditBufferType = std::array<GlyphCode, 101>;
extern EditBufferType EditBuffer;

void ClearEditBuffer();
void EditLine(std::int16_t x, std::int16_t y);
void EditNoteLine(std::int16_t x, std::int16_t y);
GlyphCode KeyToGlyph(std::uint8_t key);
