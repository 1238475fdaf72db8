// Text lines of the picture font, the mappings between characters and glyph codes, and the
// blanking of one text line's band of the mode 0x13 screen.

#include "qorgen/font/text_line.h"

#include <algorithm>

TextLine Line;

namespace {

constexpr int kFirstDrawn = 1;
constexpr int kLastDrawn = 30;
constexpr int kLongestText = 39;  // elements 1 to 39 of the line
constexpr int kGap = 2;           // blank columns after every position
constexpr int kBandRows = 9;
constexpr int kScreenWidth = 320;

constexpr GlyphCode kFirstDigit = 27;  // "1"; "0" follows "9"
constexpr GlyphCode kZero = 36;
constexpr GlyphCode kHyphen = 37;

}  // namespace

void DrawText(std::int16_t x, std::int16_t y, TextLine line) {
  std::int16_t pen = x;
  for (int p = kFirstDrawn; p <= kLastDrawn; ++p) {
    DrawGlyph(pen, y, line[p]);
    pen = static_cast<std::int16_t>(pen + GlyphWidth(line[p]) + kGap);
  }
}

void EraseText(std::int16_t x, std::int16_t y, TextLine line) {
  std::int16_t pen = x;
  for (int p = kFirstDrawn; p <= kLastDrawn; ++p) {
    EraseGlyph(pen, y, line[p]);
    pen = static_cast<std::int16_t>(pen + GlyphWidth(line[p]) + kGap);
  }
}

void PrintText(std::int16_t x, std::int16_t y, std::string_view text) {
  std::fill(Line.begin(), Line.begin() + kLastDrawn + 1, 0);
  // The line has room for 39 characters; a longer text is cut there.
  const int length = std::min<int>(static_cast<int>(text.size()), kLongestText);
  for (int k = 1; k <= length; ++k) Line[k] = CharToGlyph(text[k - 1]);
  DrawText(x, y, Line);
}

GlyphCode CharToGlyph(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<GlyphCode>(c - 'A' + 1);
  if (c >= 'a' && c <= 'z') return static_cast<GlyphCode>(c - 'a' + 1);
  if (c >= '1' && c <= '9') return static_cast<GlyphCode>(c - '1' + kFirstDigit);
  switch (c) {
    case '0':
      return kZero;
    case '-':
      return kHyphen;
    case '?':
      return 41;
    case ',':
      return 42;
    case '!':
      return 43;
    case '.':
      return 44;
    case 27:  // Esc
    case 13:  // carriage return
      return kEndOfEntry;
    case 8:  // backspace
      return kErase;
    default:
      return 0;  // the space and every character without a glyph: a blank position
  }
}

std::optional<char> GlyphToChar(GlyphCode code) {
  if (code >= 1 && code <= 26) return static_cast<char>('A' + code - 1);
  if (code >= kFirstDigit && code < kZero) return static_cast<char>('1' + code - kFirstDigit);
  switch (code) {
    case kZero:
      return '0';
    case kHyphen:
      return '-';
    case 41:
      return '?';
    case 42:
      return ',';
    case 43:
      return '!';
    case 44:
      return '.';
    case kTypedSpace:
      return ' ';
    default:
      return std::nullopt;
  }
}

void ClearBand(std::int16_t y) {
  for (int row = y + 1; row <= y + kBandRows; ++row)
    for (int column = 0; column < kScreenWidth; ++column)
      PutPixel(static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 0);
}
