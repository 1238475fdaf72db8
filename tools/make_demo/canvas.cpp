// The drawing surface of the demo pieces: cells, the half-block picture layer and a fixed random
// sequence.
#include "tools/make_demo/canvas.h"

#include <stdexcept>
#include <string>

#include "tools/screenconv/cp437.h"

namespace make_demo {

Canvas::Canvas(int rows) : rows_(rows), cells_(static_cast<std::size_t>(rows) * kColumns) {}

bool Canvas::Contains(int row, int col) const {
  return row >= 1 && row <= rows_ && col >= 1 && col <= kColumns;
}

const Cell& Canvas::At(int row, int col) const {
  if (!Contains(row, col)) throw std::out_of_range("cell outside the canvas");
  return cells_[static_cast<std::size_t>(row - 1) * kColumns + (col - 1)];
}

void Canvas::Put(int row, int col, Cell cell) {
  if (Contains(row, col)) cells_[static_cast<std::size_t>(row - 1) * kColumns + (col - 1)] = cell;
}

void Canvas::Text(int row, int col, std::string_view utf8, std::uint8_t attribute) {
  const auto chars = screenconv::DecodeUtf8(utf8);
  if (!chars) throw std::invalid_argument("text is not UTF-8");
  for (char32_t c : *chars) {
    const auto code = screenconv::Cp437FromUnicode(c);
    if (!code)
      throw std::invalid_argument("no CP437 glyph for a character of: " + std::string(utf8));
    Put(row, col++, *code, attribute);
  }
}

void Canvas::Fill(int row, int col, int rows, int cols, Cell cell) {
  for (int r = row; r < row + rows; ++r) {
    for (int c = col; c < col + cols; ++c) Put(r, c, cell);
  }
}

int DominantColour(const Cell& cell) {
  const int foreground = cell.attribute & 15, background = (cell.attribute >> 4) & 7;
  switch (cell.code) {
    case kFullBlock:
    case kDarkShade:
      return foreground;
    default:
      return background;
  }
}

Cell HalfBlockCell(int upper, int lower) {
  if (upper == lower) return {kFullBlock, Attribute(upper, kBlack)};
  if (upper >= 8 && lower >= 8) lower &= 7;
  if (lower >= 8) return {kLowerHalf, Attribute(lower, upper)};
  return {kUpperHalf, Attribute(upper, lower)};
}

Pixels::Pixels(int cell_rows)
    : height_(cell_rows * 2), pixels_(static_cast<std::size_t>(height_) * kColumns, -1) {}

int Pixels::At(int x, int y) const {
  if (x < 0 || x >= kColumns || y < 0 || y >= height_) return -1;
  return pixels_[static_cast<std::size_t>(y) * kColumns + x];
}

void Pixels::Set(int x, int y, int colour) {
  if (x >= 0 && x < kColumns && y >= 0 && y < height_) {
    pixels_[static_cast<std::size_t>(y) * kColumns + x] = colour;
  }
}

void Pixels::DrawInto(Canvas& canvas) const {
  for (int row = 1; row <= canvas.rows() && row * 2 <= height_; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      int upper = At(col - 1, row * 2 - 2), lower = At(col - 1, row * 2 - 1);
      if (upper < 0 && lower < 0) continue;
      const int below = DominantColour(canvas.At(row, col));
      canvas.Put(row, col, HalfBlockCell(upper < 0 ? below : upper, lower < 0 ? below : lower));
    }
  }
}

std::uint32_t Random::Next() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

}  // namespace make_demo
