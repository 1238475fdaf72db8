// The two line editors: keys read one at a time through the BIOS keyboard, each accepted glyph
// drawn at once behind the last one and kept in the EditBuffer; Backspace takes the last one back.
//
// There is no cursor and no movement inside the line. The pen offset c is the distance from the
// field's corner to the corner of the next glyph box; a glyph or a space is accepted only while a
// glyph of the widest kind (8 columns) would still end at column 319 or further left.

#include "qorgen/font/line_editor.h"

#include "qorgen/font/text_line.h"
#include "qorgen/services/services.h"

EditBufferType EditBuffer{};

namespace {

constexpr int kWidestGlyph = 8;
constexpr int kScreenWidth = 320;
constexpr int kGlyphGap = 2;
constexpr int kSpaceAdvance = 6;  // a typed space moves the pen without drawing

bool IsGlyphCode(GlyphCode code) {
  return (code >= 1 && code <= 37) || (code >= 41 && code <= 44);
}

// One field: returns on Enter or Esc, and with `ends_when_full` also once the pen has passed the
// right edge (the line is full and typing goes on in the next one).
void Edit(std::int16_t x, std::int16_t y, bool ends_when_full) {
  int c = 1;
  int n = 0;
  ClearEditBuffer();
  for (;;) {
    const GlyphCode code = KeyToGlyph(NextKey());
    const bool room = x + c + kWidestGlyph < kScreenWidth;
    if (IsGlyphCode(code) && room) {
      DrawGlyph(static_cast<std::int16_t>(x + c), y, code);
      c += GlyphWidth(code) + kGlyphGap;
      ++n;
      EditBuffer[n + 1] = code;
    } else if (code == kTypedSpace && room) {
      c += kSpaceAdvance;
      ++n;
      EditBuffer[n + 1] = kTypedSpace;
    } else if (code == kErase && n >= 1) {
      const GlyphCode g = EditBuffer[n + 1];
      if (IsGlyphCode(g)) c -= GlyphWidth(g) + kGlyphGap;
      if (g == kTypedSpace) c -= kSpaceAdvance;
      EraseGlyph(static_cast<std::int16_t>(x + c), y, g);
      EditBuffer[n + 1] = 0;
      --n;
    }
    if (ends_when_full && x + c + kWidestGlyph > kScreenWidth) return;
    if (code == kEndOfEntry) return;
  }
}

}  // namespace

void ClearEditBuffer() {
  EditBuffer.fill(0);
}

void EditLine(std::int16_t x, std::int16_t y) {
  Edit(x, y, false);
}

void EditNoteLine(std::int16_t x, std::int16_t y) {
  Edit(x, y, true);
}

// A key maps as the same character does in a text, except the space, which is typed as a glyph
// of its own so that it moves the pen.
GlyphCode KeyToGlyph(std::uint8_t key) {
  if (key == ' ') return kTypedSpace;
  return CharToGlyph(static_cast<char>(key));
}
