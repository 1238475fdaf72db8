// Text lines: where PrintText and DrawText put their glyphs, what EraseText and ClearBand blank,
// and the two mappings between characters and glyph codes.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "font_capture_table.h"
#include "qorgen/font/text_line.h"
#include "startup_machine.h"

namespace qorgen_test {
namespace {

constexpr std::uint8_t kUntouched = 0xEE;

class TextOnScreen : public QorgenMachine {
 protected:
  TextOnScreen() {
    GlyphFont = {};
    CaptureFont();
    BuildPunctuationGlyphs();
    Untouch();
  }
  void Untouch() { std::fill(Frame().begin(), Frame().end(), kUntouched); }

  // The runs of written columns (first, last) on row y.
  std::vector<std::pair<int, int>> WrittenRuns(int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < 320; ++x) {
      if (Frame()[y * 320 + x] == kUntouched) continue;
      if (!runs.empty() && runs.back().second == x - 1) {
        runs.back().second = x;
      } else {
        runs.emplace_back(x, x);
      }
    }
    return runs;
  }

  // Rows y + 1 to y + 9 all have exactly `runs` written, and no other row is written.
  void ExpectBoxes(int y, const std::vector<std::pair<int, int>>& runs) {
    for (int row = 0; row < 200; ++row) {
      const bool in_line = row >= y + 1 && row <= y + 9;
      const std::vector<std::pair<int, int>> none;
      EXPECT_EQ(WrittenRuns(row), (in_line ? runs : none)) << "row " << row;
    }
  }
};

TEST_F(TextOnScreen, PrintTextPlacesGlyphsTwoColumnsApart) {
  struct Case {
    const char* text;
    int x, y;
    std::vector<std::pair<int, int>> boxes;
  } cases[] = {
      {"Age-", 1, 40, {{2, 7}, {10, 15}, {18, 22}, {25, 28}}},
      // A space is a blank position: 2 more blank columns, not a glyph.
      {"Real Name-",
       1,
       20,
       {{2, 7}, {10, 14}, {17, 22}, {25, 29}, {34, 40}, {43, 48}, {51, 57}, {60, 64}, {67, 70}}},
      // Characters without a glyph move the pen 2 columns like a space.
      {"A:/('B", 1, 60, {{2, 7}, {18, 23}}},
      {"", 50, 60, {}},
      // "?" "," "!" "." after the capture's leftovers were replaced.
      {"1?,!.", 0, 100, {{1, 3}, {6, 10}, {13, 17}, {20, 21}, {24, 28}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Untouch();
    PrintText(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), c.text);
    ExpectBoxes(c.y, c.boxes);
  }
}

TEST_F(TextOnScreen, PrintTextDrawsTheFirst30AndKeepsUpTo39) {
  const std::string text(37, 'A');
  PrintText(1, 10, text);
  std::vector<std::pair<int, int>> boxes;
  for (int k = 0; k < 30; ++k) boxes.emplace_back(2 + 8 * k, 7 + 8 * k);
  ExpectBoxes(10, boxes);
  EXPECT_EQ(Line[0], 0);
  for (int k = 1; k <= 37; ++k) EXPECT_EQ(Line[k], 1) << k;
  EXPECT_EQ(Line[38], 0);

  // A shorter text sets every drawn position anew.
  PrintText(1, 30, "Bc");
  EXPECT_EQ(Line[1], 2);
  EXPECT_EQ(Line[2], 3);
  for (int k = 3; k <= 30; ++k) EXPECT_EQ(Line[k], 0) << k;
}

TEST_F(TextOnScreen, SmallAndCapitalLettersDrawTheSameGlyphs) {
  PrintText(1, 10, "be?");
  const std::vector<std::uint8_t> small(Frame().begin(), Frame().end());
  Untouch();
  PrintText(1, 10, "BE?");
  EXPECT_TRUE(std::equal(small.begin(), small.end(), Frame().begin()));
}

TEST_F(TextOnScreen, DrawTextMovesPastATypedSpaceByEightAndDrawsItsGlyphs) {
  Line.fill(0);
  Line[1] = 1;
  Line[2] = kTypedSpace;
  Line[3] = 2;
  Line[31] = 3;  // beyond position 30: never drawn
  DrawText(10, 50, Line);
  // "A" 11-16, the space's blank box 19-24, "B" 27-32.
  ExpectBoxes(50, {{11, 16}, {19, 24}, {27, 32}});
  std::array<std::uint8_t, 64000> expected{};
  DrawStripGlyph(expected, 10, 50, 1);
  DrawStripGlyph(expected, 26, 50, 2);
  for (int row = 51; row <= 59; ++row)
    for (int x = 11; x <= 32; ++x)
      if (x < 17 || x > 26) {
        EXPECT_EQ(Frame()[row * 320 + x], expected[row * 320 + x]) << x << ", " << row;
      }
  for (int row = 51; row <= 59; ++row)
    for (int x = 19; x <= 24; ++x) EXPECT_EQ(Frame()[row * 320 + x], 0) << x << ", " << row;
}

TEST_F(TextOnScreen, EraseTextBlanksExactlyWhatDrawTextCovered) {
  Line.fill(0);
  const GlyphCode codes[] = {1, 16, 16, 12, 9, 0, 47, 23, 42};
  std::copy(std::begin(codes), std::end(codes), Line.begin() + 1);
  DrawText(100, 120, Line);
  std::vector<std::vector<std::pair<int, int>>> drawn;
  for (int row = 0; row < 200; ++row) drawn.push_back(WrittenRuns(row));
  Untouch();
  EraseText(100, 120, Line);
  for (int row = 0; row < 200; ++row) EXPECT_EQ(WrittenRuns(row), drawn[row]) << "row " << row;
  for (int row = 121; row <= 129; ++row)
    for (int x = 0; x < 320; ++x) {
      const std::uint8_t v = Frame()[row * 320 + x];
      EXPECT_TRUE(v == 0 || v == kUntouched) << x << ", " << row;
    }
}

TEST_F(TextOnScreen, ClearBandBlanksTheNineRowsOfALine) {
  ClearBand(100);
  for (int row = 0; row < 200; ++row) {
    const bool in_band = row >= 101 && row <= 109;
    for (int x = 0; x < 320; ++x)
      if ((Frame()[row * 320 + x] == 0) != in_band) {
        ADD_FAILURE() << "pixel (" << x << ", " << row << ")";
        return;
      }
  }
}

TEST(CharToGlyph, EveryCharacter) {
  for (int c = 0; c < 256; ++c) {
    GlyphCode expected = 0;
    if (c >= 'A' && c <= 'Z') expected = static_cast<GlyphCode>(c - 'A' + 1);
    if (c >= 'a' && c <= 'z') expected = static_cast<GlyphCode>(c - 'a' + 1);
    if (c >= '1' && c <= '9') expected = static_cast<GlyphCode>(c - '1' + 27);
    const std::pair<int, GlyphCode> others[] = {{'0', 36}, {'-', 37}, {'?', 41},
                                                {',', 42}, {'!', 43}, {'.', 44},
                                                {27, 100}, {13, 100}, {8, 101}};
    for (const auto& [ch, code] : others)
      if (c == ch) expected = code;
    EXPECT_EQ(CharToGlyph(static_cast<char>(c)), expected) << "character " << c;
  }
}

TEST(GlyphToChar, EveryCode) {
  const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-";
  for (int code = 0; code < 256; ++code) {
    std::optional<char> expected;
    if (code >= 1 && code <= 37) expected = letters[code - 1];
    const std::pair<int, char> others[] = {{41, '?'}, {42, ','}, {43, '!'}, {44, '.'}, {47, ' '}};
    for (const auto& [c, ch] : others)
      if (code == c) expected = ch;
    EXPECT_EQ(GlyphToChar(static_cast<GlyphCode>(code)), expected) << "code " << code;
  }
  EXPECT_EQ(GlyphToChar(CharToGlyph('e')), 'E');
}

}  // namespace
}  // namespace qorgen_test
