#pragma once
// The chart that shows every code of a text font, and the pictures of it that the font check
// compares: the VGA's, rendered by a peer renderer from a file of character and attribute pairs,
// and ours, the viewer's capture of an ANSI file that writes the same codes to the same cells.
//
// Code c sits on screen row 2 + c / 16 and column 4 + 2 * (c % 16), counted from 0, light grey on
// black; the other cells are blank.

#include <cstdint>
#include <string>
#include <vector>

namespace fontcheck {

constexpr int kCellWidth = 9;  // the dots of a text-mode cell, the ninth included
constexpr int kChartRows = 25;

struct Cell {
  int column = 0;
  int row = 0;
};

Cell CellOf(int code);

// Whether DOS's console acts on the byte instead of showing its glyph (bell, backspace, tab, line
// feed, carriage return, end of file, escape), so that the viewer cannot show it.
bool ConsoleActsOn(int code);

// Whether the code's glyph has dots at all on a VGA: all but 0x00, the space and 0xFF.
bool HasDots(int code);

// Whether the viewer can show the code and it has dots: the codes the check compares.
bool Compared(int code);

// The chart as text screen memory, 80 columns by kChartRows rows of character and attribute.
std::string ScreenChart();

// The chart as an ANSI file for the viewer: each code the console shows, placed by a cursor move,
// and the cursor left below the chart.
std::string AnsiChart();

// A picture read from a PNG file, each pixel lit or not: lit where it is brighter than the dark
// grey of colour 8, which is above the black of the background and below the light grey of the
// chart's characters.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<bool> lit;  // row by row
  bool Lit(int x, int y) const {
    return lit[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

bool ReadPicture(const std::string& path, Picture& picture, std::string& error);

// The dots of code's cell in a picture of the chart in a font `height` rows high: one entry per
// row, bit 8 the leftmost of the nine dots. Empty when the picture is too small for the chart.
std::vector<std::uint16_t> CellDots(const Picture& picture, int code, int height);

// Whether a picture is the chart in a font `height` rows high: 720 dots wide and at least as high
// as the chart.
bool FitsChart(const Picture& picture, int height);

}  // namespace fontcheck
