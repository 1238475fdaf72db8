// MenuScreen, the viewer's built-in menu image, cell for cell against its layout: rows 9 to 25
// exactly as laid out for the viewer, rows 1 to 8 (the logo, free art) only in the characters and
// attributes the logo may use.
#include "qorview/menu_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

struct Cell {
  std::uint8_t code;
  std::uint8_t attribute;
};

Cell At(int row, int col) {
  const std::size_t offset = (static_cast<std::size_t>(row - 1) * 80 + (col - 1)) * 2;
  return {MenuScreen[offset], MenuScreen[offset + 1]};
}

// One run of cells of a row. `chars` holds CP437 codes: one code repeated over the run, one code
// per cell, or nothing where the characters are free (signature, initials).
struct Run {
  int row, first, last;
  std::string_view chars;
  std::uint8_t attribute;
};

// Rows 9 to 25 as the layout tables give them; a later run overrides an earlier one.
constexpr Run kLayout[] = {
    {9, 1, 62, "\xC4", 0x04},
    {9, 23, 23, "\xDF", 0x04},
    {9, 58, 58, "\xDF", 0x04},
    {9, 63, 79, "", 0x08},  // the artist's signature
    {9, 76, 78, "", 0x07},
    {9, 80, 80, " ", 0x0F},
    {10, 1, 80, " ", 0x0F},
    {11, 1, 80, " ", 0x0F},
    {12, 1, 80, " ", 0x0F},
    {13, 1, 80, " ", 0x0F},
    {14, 1, 80, " ", 0x0F},
    {15, 1, 80, " ", 0x0F},
    {16, 1, 80, " ", 0x0F},
    {17, 1, 80, " ", 0x0F},
    {18, 1, 80, " ", 0x0F},
    {19, 1, 80, " ", 0x0F},
    {20, 1, 80, " ", 0x0F},
    {21, 1, 80, " ", 0x0F},
    {22, 1, 80, " ", 0x0F},
    {23, 1, 80, "\xDC", 0x0F},
    // Row 24, the key legend: blanks in 0x78 from column 5 to 71 unless a run below says otherwise.
    {24, 5, 71, " ", 0x78},
    {24, 1, 1, "\xDB", 0x0F},
    {24, 2, 4, "\xB0\xB1\xB2", 0x07},
    {24, 5, 6, " ", 0x77},
    {24, 7, 10, "Keys", 0x78},
    {24, 11, 13, " \xFA ", 0x78},
    {24, 30, 32, " \xFA ", 0x78},
    {24, 53, 55, " \xFA ", 0x78},
    {24, 14, 14, "D", 0x78},
    {24, 33, 33, "M", 0x78},
    {24, 16, 16, "\xFE", 0x78},
    {24, 35, 35, "\xFE", 0x78},
    {24, 63, 63, "\xFE", 0x78},
    {24, 18, 22, "Delay", 0x78},
    {24, 24, 24, "[", 0x78},
    {24, 25, 28, " ", 0x78},
    {24, 29, 29, "]", 0x78},
    {24, 37, 47, "Switch Mode", 0x78},
    {24, 49, 49, "[", 0x78},
    {24, 50, 51, " ", 0x7F},
    {24, 52, 52, "]", 0x78},
    {24, 56, 61, "Escape", 0x78},
    {24, 65, 68, "Exit", 0x78},
    {24, 72, 72, "", 0x71},  // initials: the first in blue, the other four in black
    {24, 73, 76, "", 0x70},
    {24, 77, 79, "\xB0\xB1\xB2", 0x07},
    {24, 80, 80, "\xDB", 0x7F},
    {25, 1, 1, "\xDF", 0x0F},
    {25, 2, 80, "\xDF", 0x08},
};

struct Expected {
  std::optional<std::uint8_t> code;  // nothing: any character
  std::uint8_t attribute;
};

// Rows 9 to 25 of kLayout as a grid; a cell no run covers stays empty, which the test reports.
using ExpectedGrid = std::array<std::array<std::optional<Expected>, 80>, 17>;

ExpectedGrid ExpectedRows() {
  ExpectedGrid grid{};
  for (const Run& run : kLayout) {
    EXPECT_TRUE(run.chars.size() <= 1 ||
                run.chars.size() == static_cast<std::size_t>(run.last - run.first + 1))
        << "run at row " << run.row << " column " << run.first << " has the wrong length";
    for (int col = run.first; col <= run.last; ++col) {
      std::optional<std::uint8_t> code;
      if (run.chars.size() == 1) code = static_cast<std::uint8_t>(run.chars[0]);
      if (run.chars.size() > 1) code = static_cast<std::uint8_t>(run.chars[col - run.first]);
      grid[run.row - 9][col - 1] = Expected{code, run.attribute};
    }
  }
  return grid;
}

TEST(MenuScreen, RowsNineToTwentyFiveMatchTheLayoutCellForCell) {
  const auto grid = ExpectedRows();
  for (int row = 9; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const auto& want = grid[row - 9][col - 1];
      if (!want) {
        ADD_FAILURE() << "the layout table leaves row " << row << " column " << col << " open";
        continue;
      }
      const Cell got = At(row, col);
      if (want->code) {
        EXPECT_EQ(got.code, *want->code) << "character at row " << row << " column " << col;
      }
      EXPECT_EQ(got.attribute, want->attribute) << "attribute at row " << row << " column " << col;
    }
  }
}

TEST(MenuScreen, SignatureAndInitialsAreWritten) {
  int signature = 0;
  for (int col = 63; col <= 79; ++col) signature += At(9, col).code != ' ';
  EXPECT_GT(signature, 0) << "row 9, columns 63-79 hold no signature";
  for (int col = 72; col <= 76; ++col) {
    EXPECT_NE(At(24, col).code, ' ') << "initial in row 24 column " << col;
    EXPECT_NE(At(24, col).code, 0) << "initial in row 24 column " << col;
  }
}

TEST(MenuScreen, LogoUsesOnlyBlanksShadesBlocksAndItsColours) {
  constexpr std::uint8_t kCodes[] = {0x20, 176, 177, 178, 219, 220, 221, 222, 223};
  constexpr std::uint8_t kAttributes[] = {0x04, 0x0C, 0x0F, 0x07, 0x4C, 0x4F, 0x74, 0x77, 0x7F};
  int drawn = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const Cell cell = At(row, col);
      EXPECT_TRUE(std::ranges::find(kCodes, cell.code) != std::end(kCodes))
          << "character " << int{cell.code} << " at row " << row << " column " << col;
      EXPECT_TRUE(std::ranges::find(kAttributes, cell.attribute) != std::end(kAttributes))
          << "attribute " << int{cell.attribute} << " at row " << row << " column " << col;
      drawn += cell.code != 0x20;
    }
  }
  EXPECT_GT(drawn, 0) << "the logo rows are blank";
}

}  // namespace
