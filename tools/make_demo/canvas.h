// A text screen being drawn: rows of 80 cells, each a CP437 code and an attribute byte, plus a
// picture layer at twice the vertical resolution that is put into the cells with half blocks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace make_demo {

inline constexpr int kColumns = 80;

// Colour numbers of the text screen: 0-7 dark (also backgrounds), 8-15 their bright forms.
enum Colour : int {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// CP437 codes the pieces draw with.
inline constexpr std::uint8_t kLightShade = 0xB0, kMediumShade = 0xB1, kDarkShade = 0xB2,
                              kFullBlock = 0xDB, kLowerHalf = 0xDC, kLeftHalf = 0xDD,
                              kRightHalf = 0xDE, kUpperHalf = 0xDF, kBlank = 0x20;

constexpr std::uint8_t Attribute(int foreground, int background, bool blink = false) {
  return static_cast<std::uint8_t>((blink ? 0x80 : 0) | ((background & 7) << 4) |
                                   (foreground & 15));
}

struct Cell {
  std::uint8_t code = kBlank;
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

class Canvas {
 public:
  explicit Canvas(int rows);

  int rows() const { return rows_; }
  // Rows and columns count from 1, as on the screen.
  const Cell& At(int row, int col) const;
  bool Contains(int row, int col) const;

  // Drawing is clipped to the canvas.
  void Put(int row, int col, Cell cell);
  void Put(int row, int col, std::uint8_t code, std::uint8_t attribute) {
    Put(row, col, Cell{code, attribute});
  }
  // UTF-8 text in CP437 glyphs, one cell per character; throws on a character outside CP437.
  void Text(int row, int col, std::string_view utf8, std::uint8_t attribute);
  void Fill(int row, int col, int rows, int cols, Cell cell);

 private:
  int rows_;
  std::vector<Cell> cells_;
};

// The colour a cell shows most of: the background of a blank or light shade, the foreground of
// a block or dark shade.
int DominantColour(const Cell& cell);

// The cell that shows colour `upper` over colour `lower` (0-15) with the attributes the screen
// allows: a bright colour can only be a foreground, so two different bright colours cannot meet
// in one cell and the lower one is darkened.
Cell HalfBlockCell(int upper, int lower);

// Pixels of 1 x 1/2 cell, width 80 and height 2 x rows; -1 leaves the cell below visible.
class Pixels {
 public:
  explicit Pixels(int cell_rows);
  int width() const { return kColumns; }
  int height() const { return height_; }
  int At(int x, int y) const;          // from 0; outside gives -1
  void Set(int x, int y, int colour);  // clipped
  // Puts every cell that has at least one pixel set into the canvas; an unset pixel takes the
  // dominant colour of the cell it covers.
  void DrawInto(Canvas& canvas) const;

 private:
  int height_;
  std::vector<int> pixels_;
};

// A small, fixed pseudo-random sequence, so that every run draws the same pictures.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t Next();
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

}  // namespace make_demo
