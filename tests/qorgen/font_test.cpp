// The picture font: what the capture cuts from the strip, the punctuation built by hand, and
// where a glyph lands on the screen.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "font_capture_table.h"
#include "qorgen/font/glyph_font.h"
#include "startup_machine.h"

namespace qorgen_test {
namespace {

constexpr std::uint8_t kUntouched = 0xEE;

// A glyph's columns 1 to width, rows 1 to 9, in the strip's notation: "." for 0, a hexadecimal
// digit d for 64 + d.
std::vector<std::string> Rows(GlyphCode code) {
  std::vector<std::string> rows;
  const Glyph& g = GlyphFont[code];
  for (int j = 1; j <= 9; ++j) {
    std::string row;
    for (int i = 1; i <= g.width; ++i) {
      const int v = g.pixels[i][j];
      row += v == 0 ? '.' : v >= 64 && v < 80 ? "0123456789abcdef"[v - 64] : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

void ResetFont() {
  GlyphFont = {};
}

TEST(CaptureFont, CutsCodes1To49WithTheirWidthsAndStripColumns) {
  ResetFont();
  CaptureFont();
  for (const CapturedGlyph& c : kCaptureTable) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    const Glyph& g = GlyphFont[c.code];
    EXPECT_EQ(g.width, c.width);
    for (int i = 1; i <= c.width; ++i)
      for (int j = 1; j <= 9; ++j)
        EXPECT_EQ(g.pixels[i][j], StripGlyphPixel(static_cast<GlyphCode>(c.code), i, j))
            << "column " << i << " row " << j;
    // The blank column that ended the glyph is stored, as zeros, behind it; nothing further.
    for (int i = c.width + 1; i <= 9; ++i)
      for (int j = 0; j <= 9; ++j) EXPECT_EQ(g.pixels[i][j], 0) << "column " << i << " row " << j;
  }
  // Nothing beyond code 49: the scan ends at the strip's end.
  for (int code = 50; code < 102; ++code) {
    EXPECT_EQ(GlyphFont[code].width, 0) << code;
    for (const auto& column : GlyphFont[code].pixels)
      for (std::uint8_t v : column) EXPECT_EQ(v, 0) << code;
  }
}

TEST(CaptureFont, LettersAsTheStripDrawsThem) {
  ResetFont();
  CaptureFont();
  EXPECT_EQ(Rows(1), (std::vector<std::string>{".ffff.", "dd..dd", "cc..cc", "aa..aa", "888888",
                                               "77..77", "55..55", "33..33", "22..22"}));
  EXPECT_EQ(Rows(23),
            (std::vector<std::string>{"ff.ff.ff", "dd.dd.dd", "cc.cc.bb", "aa.aa.99", "88.88.77",
                                      "77.77.66", "55.55.44", "33.33.2.", "222222.."}))
      << "W, the widest";
}

TEST(BuildPunctuationGlyphs, BuildsQuestionCommaExclamationFullStopAndSpace) {
  ResetFont();
  CaptureFont();
  // Before: the capture's leftovers.
  EXPECT_EQ(GlyphFont[42].width, 1);
  for (int code : {41, 43, 44, 45, 46, 47}) EXPECT_EQ(GlyphFont[code].width, 0) << code;

  BuildPunctuationGlyphs();
  using Shape = std::vector<std::string>;
  EXPECT_EQ(Rows(41), (Shape{".fff.", "d..dd", "...cc", "..aa.", ".88..", ".77..", ".....", ".33..",
                             ".22.."}));
  EXPECT_EQ(Rows(42), (Shape{".....", ".....", ".....", ".....", ".....", ".....", ".....", ".3...",
                             "22..."}));
  EXPECT_EQ(Rows(43), (Shape{"ff", "dd", "cc", "aa", "88", "77", "..", "33", "22"}));
  EXPECT_EQ(Rows(44), (Shape{".....", ".....", ".....", ".....", ".....", ".....", ".....", "33...",
                             "22..."}));
  EXPECT_EQ(Rows(47), Shape(9, "......"));
  EXPECT_EQ(GlyphFont[43].width, GlyphFont[9].width);
  // Codes the capture made of blank columns stay as they were.
  for (int code : {38, 45, 46, 48, 49}) EXPECT_EQ(GlyphFont[code].width, 0) << code;
}

// Glyphs on the screen: a frame buffer of untouched bytes, then one draw or erase.
class GlyphOnScreen : public QorgenMachine {
 protected:
  GlyphOnScreen() {
    ResetFont();
    CaptureFont();
    BuildPunctuationGlyphs();
    std::fill(Frame().begin(), Frame().end(), kUntouched);
  }
  // Columns x0..x1 and rows y0..y1 are written, nothing else.
  void ExpectOnlyBox(int x0, int x1, int y0, int y1) {
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
        if ((Frame()[y * 320 + x] != kUntouched) != inside) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") "
                        << (inside ? "not written" : "written");
          return;
        }
      }
  }
};

TEST_F(GlyphOnScreen, DrawsItsWholeBoxRightOfAndBelowTheCorner) {
  DrawGlyph(10, 20, 1);
  ExpectOnlyBox(11, 16, 21, 29);
  const std::uint8_t row21[] = {0, 79, 79, 79, 79, 0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Frame()[21 * 320 + 11 + i], row21[i]) << "column " << 11 + i;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 9; ++j)
      EXPECT_EQ(Frame()[(20 + j) * 320 + 10 + i], StripGlyphPixel(1, i, j));
}

TEST_F(GlyphOnScreen, EraseBlanksTheBoxTheWidthSays) {
  struct Case {
    GlyphCode code;
    int width;
  } cases[] = {{47, 6}, {42, 5}, {9, 2}, {23, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    std::fill(Frame().begin(), Frame().end(), kUntouched);
    EraseGlyph(100, 50, c.code);
    ExpectOnlyBox(101, 100 + c.width, 51, 59);
    EXPECT_EQ(Frame()[51 * 320 + 101], 0);
    EXPECT_EQ(Frame()[59 * 320 + 100 + c.width], 0);
  }
}

TEST_F(GlyphOnScreen, CodesOfWidthZeroWriteNothing) {
  for (GlyphCode code : std::array<GlyphCode, 8>{0, 38, 45, 46, 48, 49, 100, 101}) {
    DrawGlyph(30, 30, code);
    EraseGlyph(30, 30, code);
  }
  ResetFont();
  CaptureFont();
  DrawGlyph(30, 30, 41);  // "?" before the punctuation is built
  EraseGlyph(30, 30, 43);
  EXPECT_TRUE(std::all_of(Frame().begin(), Frame().end(), [](auto v) { return v == kUntouched; }));
}

TEST_F(GlyphOnScreen, PutPixelWritesOneByteAtRowTimes320PlusColumn) {
  PutPixel(319, 199, 5);
  PutPixel(0, 1, 6);
  EXPECT_EQ(Frame()[63999], 5);
  EXPECT_EQ(Frame()[320], 6);
  EXPECT_EQ(std::count(Frame().begin(), Frame().end(), kUntouched), 65536 - 2);
}

}  // namespace
}  // namespace qorgen_test
