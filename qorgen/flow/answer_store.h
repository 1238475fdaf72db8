#pragma once
// The answers of one application: 61 slots of 100 glyph positions, one line of the file each.

#include <array>

#include "qorgen/font/glyph_font.h"

// Slot s position p is AnswerStore[s][p], both 1-based (index 0 unused).
using AnswerSlot = std::array<GlyphCode, 101>;
extern std::array<AnswerSlot, 62> AnswerStore;
