// The text-mode fonts as the VGA's character generator shows them: every CP437 code has its
// glyph, 0xB0-0xDF keep the VGA's shapes (the shades' patterns, lines two dots wide where the VGA
// has them, the double lines, the half blocks, box lines that reach exactly the edges each
// character connects), and chosen glyphs have the shape their character must have.

#include "pc/fonts/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A font and where the VGA puts the lines and blocks of 0xB0-0xDF in it.
struct Font {
  const char* name;
  int height;
  const std::uint8_t* data;
  int line_row;               // the row of a single horizontal line
  int double_rows[2];         // the rows of a double one
  std::uint8_t shades[3][2];  // 0xB0-0xB2: the rows, even and odd, that repeat down the cell
  int lower_half;             // the first row of the lower half block
};

void PrintTo(const Font& font, std::ostream* os) {
  *os << font.name;
}

using Rows = std::vector<std::uint8_t>;

Rows GlyphRows(const Font& font, int code) {
  const std::uint8_t* first = font.data + code * font.height;
  return Rows(first, first + font.height);
}

// Row y of a glyph, as a number so that failures print it as one.
int At(const Rows& rows, int y) {
  return rows[static_cast<std::size_t>(y)];
}

bool Dot(const Rows& rows, int x, int y) {
  return (At(rows, y) >> (7 - x)) & 1;
}

std::string Hex(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

class FontTest : public ::testing::TestWithParam<Font> {
 protected:
  const Font& font() const { return GetParam(); }
  int height() const { return GetParam().height; }
  Rows Glyph(int code) const { return GlyphRows(GetParam(), code); }
};

INSTANTIATE_TEST_SUITE_P(BothFonts, FontTest,
                         ::testing::Values(Font{"Font8x16",
                                                16,
                                                pc::Font8x16().data(),
                                                7,
                                                {5, 7},
                                                {{0x11, 0x44}, {0x55, 0xAA}, {0xDD, 0x77}},
                                                7},
                                           Font{"Font8x8",
                                                8,
                                                pc::Font8x8().data(),
                                                4,
                                                {2, 4},
                                                {{0x22, 0x88}, {0x55, 0xAA}, {0x77, 0xDD}},
                                                4}),
                         [](const ::testing::TestParamInfo<Font>& param) {
                           return param.param.name;
                         });

bool Blank(const Rows& rows) {
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
}

TEST_P(FontTest, EveryCodeButTheThreeBlanksHasDots) {
  for (int code = 0; code < 256; ++code) {
    bool should_be_blank = code == 0x00 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(Blank(Glyph(code)), should_be_blank) << Hex(code);
  }
}

TEST_P(FontTest, NoTwoCharactersShareAGlyph) {
  // Keyed by the rows as a string: GCC 12 warns wrongly on comparing byte vectors in Release.
  std::map<std::string, int> seen;
  for (int code = 0; code < 256; ++code) {
    Rows rows = Glyph(code);
    if (Blank(rows)) continue;
    auto [where, fresh] = seen.emplace(std::string(rows.begin(), rows.end()), code);
    EXPECT_TRUE(fresh) << Hex(code) << " has the glyph of " << Hex(where->second);
  }
}

// ---- Shades and blocks ----------------------------------------------------------------------

TEST_P(FontTest, ShadesAreTheVgaPatternsOfAQuarterHalfAndThreeQuarters) {
  for (int shade = 0; shade < 3; ++shade) {
    Rows rows = Glyph(0xB0 + shade);
    for (int y = 0; y < height(); ++y) {
      EXPECT_EQ(At(rows, y), font().shades[shade][y % 2]) << Hex(0xB0 + shade) << " row " << y;
    }
  }
  // A quarter, a half and three quarters of the dots. (The VGA's dark shade is not the light one
  // inverted: its pattern is shifted.)
  for (int shade = 0; shade < 3; ++shade) {
    int dots = 0;
    for (int y = 0; y < height(); ++y) dots += __builtin_popcount(At(Glyph(0xB0 + shade), y));
    EXPECT_EQ(dots, 8 * height() * (shade + 1) / 4) << Hex(0xB0 + shade);
  }
}

TEST_P(FontTest, BlocksAreTheWholeCellOrTheVgaHalves) {
  for (int y = 0; y < height(); ++y) {
    EXPECT_EQ(At(Glyph(0xDB), y), 0xFF) << "full block row " << y;
    EXPECT_EQ(At(Glyph(0xDC), y), y >= font().lower_half ? 0xFF : 0x00) << "lower half row " << y;
    EXPECT_EQ(At(Glyph(0xDF), y), y < font().lower_half ? 0xFF : 0x00) << "upper half row " << y;
    EXPECT_EQ(At(Glyph(0xDD), y), 0xF0) << "left half row " << y;
    EXPECT_EQ(At(Glyph(0xDE), y), 0x0F) << "right half row " << y;
  }
}

// ---- Box drawing ----------------------------------------------------------------------------

enum Line { o, s, d };  // none, single, double

struct Box {
  int code;
  Line up, down, left, right;
};

// What each CP437 box-drawing character connects, from the Unicode names of the characters.
// clang-format off
const Box kBoxes[] = {
    {0xB3, s, s, o, o}, {0xB4, s, s, s, o}, {0xB5, s, s, d, o}, {0xB6, d, d, s, o},
    {0xB7, o, d, s, o}, {0xB8, o, s, d, o}, {0xB9, d, d, d, o}, {0xBA, d, d, o, o},
    {0xBB, o, d, d, o}, {0xBC, d, o, d, o}, {0xBD, d, o, s, o}, {0xBE, s, o, d, o},
    {0xBF, o, s, s, o}, {0xC0, s, o, o, s}, {0xC1, s, o, s, s}, {0xC2, o, s, s, s},
    {0xC3, s, s, o, s}, {0xC4, o, o, s, s}, {0xC5, s, s, s, s}, {0xC6, s, s, o, d},
    {0xC7, d, d, o, s}, {0xC8, d, o, o, d}, {0xC9, o, d, o, d}, {0xCA, d, o, d, d},
    {0xCB, o, d, d, d}, {0xCC, d, d, o, d}, {0xCD, o, o, d, d}, {0xCE, d, d, d, d},
    {0xCF, s, o, d, d}, {0xD0, d, o, s, s}, {0xD1, o, s, d, d}, {0xD2, o, d, s, s},
    {0xD3, d, o, o, s}, {0xD4, s, o, o, d}, {0xD5, o, s, o, d}, {0xD6, o, d, o, s},
    {0xD7, d, d, s, s}, {0xD8, s, s, d, d}, {0xD9, s, o, s, o}, {0xDA, o, s, o, s},
};
// clang-format on

// The dots a vertical line takes across the cell: the VGA draws it two dots wide, a single line
// on dots 3 and 4 (`...##...`), a double one on 2-3 and 5-6 (`..##.##.`).
std::set<int> VerticalPlaces(Line line) {
  if (line == s) return {3, 4};
  if (line == d) return {2, 3, 5, 6};
  return {};
}

// The rows a horizontal line takes: one row thick, single or double.
std::set<int> HorizontalPlaces(const Font& font, Line line) {
  if (line == s) return {font.line_row};
  if (line == d) return {font.double_rows[0], font.double_rows[1]};
  return {};
}

std::set<int> DotsInRow(const Rows& rows, int y) {
  std::set<int> xs;
  for (int x = 0; x < 8; ++x) {
    if (Dot(rows, x, y)) xs.insert(x);
  }
  return xs;
}

std::set<int> DotsInColumn(const Rows& rows, int x, int height) {
  std::set<int> ys;
  for (int y = 0; y < height; ++y) {
    if (Dot(rows, x, y)) ys.insert(y);
  }
  return ys;
}

TEST_P(FontTest, PlainLinesLieWhereTheVgaHasThem) {
  for (int y = 0; y < height(); ++y) {
    EXPECT_EQ(DotsInRow(Glyph(0xB3), y), VerticalPlaces(s)) << "0xB3 row " << y;
    EXPECT_EQ(DotsInRow(Glyph(0xBA), y), VerticalPlaces(d)) << "0xBA row " << y;
    EXPECT_EQ(At(Glyph(0xC4), y), HorizontalPlaces(font(), s).count(y) ? 0xFF : 0x00)
        << "0xC4 row " << y;
    EXPECT_EQ(At(Glyph(0xCD), y), HorizontalPlaces(font(), d).count(y) ? 0xFF : 0x00)
        << "0xCD row " << y;
  }
}

TEST_P(FontTest, EveryBoxCharacterReachesExactlyTheEdgesItConnects) {
  int bottom = height() - 1;
  for (const Box& box : kBoxes) {
    Rows rows = Glyph(box.code);
    EXPECT_EQ(DotsInRow(rows, 0), VerticalPlaces(box.up)) << Hex(box.code) << " top edge";
    EXPECT_EQ(DotsInRow(rows, bottom), VerticalPlaces(box.down)) << Hex(box.code) << " bottom";
    EXPECT_EQ(DotsInColumn(rows, 0, height()), HorizontalPlaces(font(), box.left))
        << Hex(box.code) << " left edge";
    EXPECT_EQ(DotsInColumn(rows, 7, height()), HorizontalPlaces(font(), box.right))
        << Hex(box.code) << " right edge";
    // Dot 7 reaches the next cell only where the VGA repeats it into the 9th dot.
    if (box.right != o) {
      EXPECT_TRUE(box.code >= 0xC0 && box.code <= 0xDF) << Hex(box.code);
    }
  }
}

TEST_P(FontTest, BoxArmsAreStraightFromTheEdgeToTheJoin) {
  // The band the lines across take: rows of the double horizontal, dots of the double vertical.
  int top = font().double_rows[0], low = font().double_rows[1];
  for (const Box& box : kBoxes) {
    Rows rows = Glyph(box.code);
    // Outside the band, every row repeats its edge row and the columns left of it the left
    // edge; right of it is only the edge column itself.
    for (int y = 0; y < top; ++y) {
      EXPECT_EQ(DotsInRow(rows, y), DotsInRow(rows, 0)) << Hex(box.code) << " row " << y;
    }
    for (int y = low + 1; y < height(); ++y) {
      EXPECT_EQ(DotsInRow(rows, y), DotsInRow(rows, height() - 1)) << Hex(box.code) << " row " << y;
    }
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(DotsInColumn(rows, x, height()), DotsInColumn(rows, 0, height()))
          << Hex(box.code) << " column " << x;
    }
  }
}

// The 4-connected pieces of a glyph, each as the set of cell edges it touches (bits: 1 top,
// 2 bottom, 4 left, 8 right).
std::vector<int> Pieces(const Rows& rows, int height) {
  std::vector<int> piece_of(static_cast<std::size_t>(8 * height), -1);
  std::vector<int> edges;
  for (int start = 0; start < 8 * height; ++start) {
    if (!Dot(rows, start % 8, start / 8) || piece_of[static_cast<std::size_t>(start)] >= 0) {
      continue;
    }
    int id = static_cast<int>(edges.size());
    edges.push_back(0);
    std::vector<int> stack{start};
    piece_of[static_cast<std::size_t>(start)] = id;
    while (!stack.empty()) {
      int at = stack.back();
      stack.pop_back();
      int x = at % 8, y = at / 8;
      if (y == 0) edges[static_cast<std::size_t>(id)] |= 1;
      if (y == height - 1) edges[static_cast<std::size_t>(id)] |= 2;
      if (x == 0) edges[static_cast<std::size_t>(id)] |= 4;
      if (x == 7) edges[static_cast<std::size_t>(id)] |= 8;
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& step : steps) {
        int nx = x + step[0], ny = y + step[1];
        if (nx < 0 || nx > 7 || ny < 0 || ny >= height || !Dot(rows, nx, ny)) continue;
        int next = ny * 8 + nx;
        if (piece_of[static_cast<std::size_t>(next)] >= 0) continue;
        piece_of[static_cast<std::size_t>(next)] = id;
        stack.push_back(next);
      }
    }
  }
  return edges;
}

TEST_P(FontTest, BoxLinesJoinWithoutStubsGapsOrBlots) {
  for (const Box& box : kBoxes) {
    Rows rows = Glyph(box.code);
    std::vector<int> pieces = Pieces(rows, height());
    for (int edges : pieces) {
      // A piece touching fewer than two edges is a stub or a stray dot: a line that stops short.
      EXPECT_GE(__builtin_popcount(static_cast<unsigned>(edges)), 2)
          << Hex(box.code) << " has a piece touching edges " << edges;
    }
    auto joined = [&](int a, int b) {
      return std::any_of(pieces.begin(), pieces.end(),
                         [&](int edges) { return (edges & a) && (edges & b); });
    };
    // Every arm meets every arm at right angles to it...
    for (auto [vertical, v_edge] : {std::pair{box.up, 1}, std::pair{box.down, 2}}) {
      for (auto [horizontal, h_edge] : {std::pair{box.left, 4}, std::pair{box.right, 8}}) {
        if (vertical != o && horizontal != o) {
          EXPECT_TRUE(joined(v_edge, h_edge))
              << Hex(box.code) << " edges " << v_edge << "+" << h_edge;
        }
      }
    }
    // ...and a plain line runs straight through.
    if (box.left == o && box.right == o) {
      EXPECT_TRUE(joined(1, 2)) << Hex(box.code);
    }
    if (box.up == o && box.down == o) {
      EXPECT_TRUE(joined(4, 8)) << Hex(box.code);
    }
  }
}

TEST_P(FontTest, SingleLineCharactersAreExactlyTheirArms) {
  // A vertical arm is dots 3-4 from its edge to the horizontal line's row; a horizontal arm runs
  // on that row from its edge across the vertical line's two dots.
  int row = font().line_row;
  for (const Box& box : kBoxes) {
    if (box.up == d || box.down == d || box.left == d || box.right == d) continue;
    Rows expected(static_cast<std::size_t>(height()), 0);
    for (int y = 0; y < height(); ++y) {
      if ((box.up == s && y <= row) || (box.down == s && y >= row)) {
        expected[static_cast<std::size_t>(y)] |= 0x18;
      }
    }
    if (box.left == s) expected[static_cast<std::size_t>(row)] |= 0xF8;
    if (box.right == s) expected[static_cast<std::size_t>(row)] |= 0x1F;
    EXPECT_EQ(Glyph(box.code), expected) << Hex(box.code);
  }
}

// ---- Shapes other characters must have ------------------------------------------------------

TEST_P(FontTest, InverseBulletsAreTheBulletsInInverseVideo) {
  for (auto [plain, inverse] : {std::pair{0x07, 0x08}, std::pair{0x09, 0x0A}}) {
    Rows a = Glyph(plain), b = Glyph(inverse);
    for (int y = 0; y < height(); ++y) {
      EXPECT_EQ(At(b, y), ~At(a, y) & 0xFF) << Hex(inverse) << " row " << y;
    }
  }
}

// A glyph moved to the top left corner of the cell, so that shapes compare wherever they sit.
Rows Normalised(Rows rows) {
  if (Blank(rows)) return rows;
  while (rows.front() == 0) {
    rows.erase(rows.begin());
    rows.push_back(0);
  }
  while (std::none_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r & 0x80; })) {
    for (std::uint8_t& r : rows) r = static_cast<std::uint8_t>(r << 1);
  }
  return rows;
}

Rows Mirrored(Rows rows) {
  for (std::uint8_t& r : rows) {
    std::uint8_t m = 0;
    for (int x = 0; x < 8; ++x) m |= static_cast<std::uint8_t>(((r >> x) & 1) << (7 - x));
    r = m;
  }
  return rows;
}

Rows Flipped(Rows rows) {
  std::reverse(rows.begin(), rows.end());
  return rows;
}

TEST_P(FontTest, PairedCharactersAreMirrorImages) {
  const std::pair<int, int> mirrored[] = {{'(', ')'},
                                          {'[', ']'},
                                          {'{', '}'},
                                          {'<', '>'},
                                          {0x10, 0x11} /* pointers */,
                                          {0x1A, 0x1B} /* arrows */,
                                          {0xAE, 0xAF} /* guillemets */,
                                          {0xF2, 0xF3} /* greater and less than or equal */};
  for (auto [a, b] : mirrored) {
    EXPECT_EQ(Normalised(Mirrored(Glyph(a))), Normalised(Glyph(b))) << Hex(a) << " " << Hex(b);
  }
  const std::pair<int, int> flipped[] = {{0x18, 0x19} /* arrows */,
                                         {0x1E, 0x1F} /* triangles */,
                                         {'(', '('},
                                         {'<', '<'},
                                         {0x12, 0x12},
                                         {'!', 0xAD}};
  for (auto [a, b] : flipped) {
    EXPECT_EQ(Normalised(Flipped(Glyph(a))), Normalised(Glyph(b))) << Hex(a) << " " << Hex(b);
  }
}

TEST_P(FontTest, IntegralHalvesJoinIntoOneSign) {
  Rows top = Glyph(0xF4), bottom = Glyph(0xF5);
  EXPECT_NE(top.back(), 0);
  EXPECT_EQ(top.back(), bottom.front());
}

// The first and last rows with dots.
std::pair<int, int> Extent(const Rows& rows) {
  int first = -1, last = -1;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    if (At(rows, y) == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

TEST_P(FontTest, LettersAndDigitsShareBaselineAndHeights) {
  auto [cap_top, baseline] = Extent(Glyph('H'));
  auto [x_top, x_bottom] = Extent(Glyph('x'));
  EXPECT_EQ(x_bottom, baseline);
  EXPECT_GT(x_top, cap_top);
  for (char c : std::string("ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789")) {
    EXPECT_EQ(Extent(Glyph(c)), std::pair(cap_top, baseline)) << c;
  }
  for (char c : std::string("acemnorsuvwxz")) {
    EXPECT_EQ(Extent(Glyph(c)), std::pair(x_top, baseline)) << c;
  }
  for (char c : std::string("bdhkl")) {
    EXPECT_EQ(Extent(Glyph(c)), std::pair(cap_top, baseline)) << c;
  }
  for (char c : std::string("gpqy")) {
    auto [top, bottom] = Extent(Glyph(c));
    EXPECT_EQ(top, x_top) << c;
    EXPECT_GT(bottom, baseline) << c << " has no descender";
  }
}

// True when the dots fill exactly one rectangle; gives its size.
bool SolidRectangle(const Rows& rows, int& width, int& tall) {
  auto [first, last] = Extent(rows);
  if (first < 0) return false;
  std::uint8_t shape = rows[static_cast<std::size_t>(first)];
  for (int y = first; y <= last; ++y) {
    if (At(rows, y) != shape) return false;
  }
  std::uint8_t rest = shape;
  while (!(rest & 1)) rest = static_cast<std::uint8_t>(rest >> 1);
  if ((rest & (rest + 1)) != 0) return false;  // not one run of dots
  width = __builtin_popcount(shape);
  tall = last - first + 1;
  return true;
}

TEST_P(FontTest, SquareAndRectangleAreSolid) {
  int width = 0, tall = 0;
  EXPECT_TRUE(SolidRectangle(Glyph(0xFE), width, tall)) << "black square";
  EXPECT_TRUE(SolidRectangle(Glyph(0x16), width, tall)) << "black rectangle";
  EXPECT_GT(width, tall) << "the black rectangle lies on its side";
}

}  // namespace
