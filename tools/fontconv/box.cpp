// The rule that draws 0xB0-0xDF (box.h): the table of the sides each box-drawing character
// connects, and the drawing of arms, shades and blocks into the cell.

#include "tools/fontconv/box.h"

#include <array>
#include <cstdio>

namespace fontconv {
namespace {

constexpr Line o = Line::kNone;
constexpr Line s = Line::kSingle;
constexpr Line d = Line::kDouble;

struct BoxEntry {
  int code;
  BoxArms arms;  // up, down, left, right
};

// clang-format off
constexpr std::array<BoxEntry, 40> kBoxes = {{
    {0xB3, {s, s, o, o}},  // vertical
    {0xB4, {s, s, s, o}},  // vertical and left
    {0xB5, {s, s, d, o}},  // vertical single and left double
    {0xB6, {d, d, s, o}},  // vertical double and left single
    {0xB7, {o, d, s, o}},  // down double and left single
    {0xB8, {o, s, d, o}},  // down single and left double
    {0xB9, {d, d, d, o}},  // double vertical and left
    {0xBA, {d, d, o, o}},  // double vertical
    {0xBB, {o, d, d, o}},  // double down and left
    {0xBC, {d, o, d, o}},  // double up and left
    {0xBD, {d, o, s, o}},  // up double and left single
    {0xBE, {s, o, d, o}},  // up single and left double
    {0xBF, {o, s, s, o}},  // down and left
    {0xC0, {s, o, o, s}},  // up and right
    {0xC1, {s, o, s, s}},  // up and horizontal
    {0xC2, {o, s, s, s}},  // down and horizontal
    {0xC3, {s, s, o, s}},  // vertical and right
    {0xC4, {o, o, s, s}},  // horizontal
    {0xC5, {s, s, s, s}},  // vertical and horizontal
    {0xC6, {s, s, o, d}},  // vertical single and right double
    {0xC7, {d, d, o, s}},  // vertical double and right single
    {0xC8, {d, o, o, d}},  // double up and right
    {0xC9, {o, d, o, d}},  // double down and right
    {0xCA, {d, o, d, d}},  // double up and horizontal
    {0xCB, {o, d, d, d}},  // double down and horizontal
    {0xCC, {d, d, o, d}},  // double vertical and right
    {0xCD, {o, o, d, d}},  // double horizontal
    {0xCE, {d, d, d, d}},  // double vertical and horizontal
    {0xCF, {s, o, d, d}},  // up single and horizontal double
    {0xD0, {d, o, s, s}},  // up double and horizontal single
    {0xD1, {o, s, d, d}},  // down single and horizontal double
    {0xD2, {o, d, s, s}},  // down double and horizontal single
    {0xD3, {d, o, o, s}},  // up double and right single
    {0xD4, {s, o, o, d}},  // up single and right double
    {0xD5, {o, s, o, d}},  // down single and right double
    {0xD6, {o, d, o, s}},  // down double and right single
    {0xD7, {d, d, s, s}},  // vertical double and horizontal single
    {0xD8, {s, s, d, d}},  // vertical single and horizontal double
    {0xD9, {s, o, s, o}},  // up and left
    {0xDA, {o, s, o, s}},  // down and right
}};
// clang-format on

constexpr int kWidth = 8;
constexpr int kMiddleDot = 4;  // the middle of the 9 dots a text-mode cell shows

struct Grid {
  int height;
  std::vector<std::uint8_t> rows;
  void Set(int x, int y) {
    rows[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
  }
};

bool Present(Line line) {
  return line != Line::kNone;
}

// Where an arm's line ends along its own axis, measured from the cell's centre line `centre`;
// `toward` is -1 for an arm coming from the top or left edge, +1 from the bottom or right.
// `offset` is the line's place across the arm (-1, 0, +1), `before` and `after` the perpendicular
// arms on the -1 and +1 sides, `opposite` the arm across the centre from this one.
int Reach(Line arm, int offset, Line before, Line after, Line opposite, int centre, int toward) {
  int near = centre + toward;
  int far = centre - toward;
  if (before != Line::kDouble && after != Line::kDouble) return centre;
  if (arm == Line::kSingle) {
    if (Present(before) && Present(after)) return Present(opposite) ? centre : near;
    return far;
  }
  return Present(offset < 0 ? before : after) ? near : far;
}

std::vector<int> Offsets(Line line) {
  if (line == Line::kSingle) return {0};
  if (line == Line::kDouble) return {-1, 1};
  return {};
}

void DrawBox(Grid& grid, const BoxArms& a) {
  int v = kMiddleDot;
  int h = grid.height / 2 - 1;
  int last_x = kWidth - 1;
  int last_y = grid.height - 1;

  for (int off : Offsets(a.left)) {
    int end = Reach(a.left, off, a.up, a.down, a.right, v, -1);
    for (int x = 0; x <= end; ++x) grid.Set(x, h + off);
  }
  for (int off : Offsets(a.right)) {
    int start = Reach(a.right, off, a.up, a.down, a.left, v, +1);
    for (int x = start; x <= last_x; ++x) grid.Set(x, h + off);
  }
  for (int off : Offsets(a.up)) {
    int end = Reach(a.up, off, a.left, a.right, a.down, h, -1);
    for (int y = 0; y <= end; ++y) grid.Set(v + off, y);
  }
  for (int off : Offsets(a.down)) {
    int start = Reach(a.down, off, a.left, a.right, a.up, h, +1);
    for (int y = start; y <= last_y; ++y) grid.Set(v + off, y);
  }
}

char Letter(Line line) {
  return line == Line::kSingle ? 's' : line == Line::kDouble ? 'd' : '-';
}

}  // namespace

std::optional<BoxArms> BoxArmsOf(int code) {
  for (const BoxEntry& entry : kBoxes) {
    if (entry.code == code) return entry.arms;
  }
  return std::nullopt;
}

bool IsRuleDrawn(int code) {
  return code >= 0xB0 && code <= 0xDF;
}

std::vector<std::uint8_t> DrawByRule(int code, int height) {
  Grid grid{height, std::vector<std::uint8_t>(static_cast<std::size_t>(height), 0)};
  auto fill = [&](int from, int to, std::uint8_t bits) {
    for (int y = from; y < to; ++y) grid.rows[static_cast<std::size_t>(y)] = bits;
  };
  auto shade = [&](std::uint8_t even, std::uint8_t odd) {
    for (int y = 0; y < height; ++y) grid.rows[static_cast<std::size_t>(y)] = y % 2 ? odd : even;
  };
  switch (code) {
    case 0xB0:
      shade(0x88, 0x22);
      break;
    case 0xB1:
      shade(0xAA, 0x55);
      break;
    case 0xB2:
      shade(0x77, 0xDD);
      break;
    case 0xDB:
      fill(0, height, 0xFF);
      break;
    case 0xDC:
      fill(height / 2, height, 0xFF);
      break;
    case 0xDD:
      fill(0, height, 0xF0);
      break;
    case 0xDE:
      fill(0, height, 0x0F);
      break;
    case 0xDF:
      fill(0, height / 2, 0xFF);
      break;
    default:
      if (std::optional<BoxArms> arms = BoxArmsOf(code)) DrawBox(grid, *arms);
      break;
  }
  return grid.rows;
}

std::vector<std::string> DescribeRule(int height) {
  std::string h = std::to_string(height / 2 - 1);
  std::string above = std::to_string(height / 2 - 2), below = std::to_string(height / 2);
  std::string half = std::to_string(height / 2);
  std::vector<std::string> text = {
      "Glyphs 0xB0-0xDF are drawn by rule to the VGA character cell, not taken from any font.",
      "Dots are numbered 0-8 from the left of the 9-dot cell a VGA shows in text mode, rows from 0",
      "at the top. Dot 8 repeats dot 7 for 0xC0-0xDF and is blank for 0xB0-0xBF; every character",
      "that connects to the right is in 0xC0-0xDF, so a line reaching dot 7 joins the next cell.",
      "Lines are one dot thick through the middle of the cell: a vertical single line on dot 4,",
      "double on dots 3 and 5; a horizontal single line on row " + h + ", double on rows " + above +
          " and " + below + ".",
      "Each arm runs from its edge of the cell to the join, and the join depends on what it meets",
      "(\"near\" is the line of a double pair on the arm's own side of the centre):",
      "  - nothing, or a single line across: the arm ends on the centre line;",
      "  - a double pair across, the arm single: it stops at the near line where the pair runs on",
      "    (a tee), crosses the pair where the arm opposite goes on too (a cross), and reaches the",
      "    far line where the pair turns (a corner);",
      "  - a double pair across, the arm double: each of its two lines stops at the near line when",
      "    the perpendicular arm on that line's side is there and reaches the far line when it is",
      "    not, so double corners, tees and crosses nest one inside the other.",
      "Shades repeat every two rows: 0xB0 a quarter of the dots (rows 0x88, 0x22), 0xB1 half",
      "(0xAA, 0x55), 0xB2 three quarters (0x77, 0xDD). Blocks: 0xDB every dot, 0xDC rows " + half +
          "-" + std::to_string(height - 1) + ",",
      "0xDF rows 0-" + std::to_string(height / 2 - 1) +
          ", 0xDD dots 0-3 (0xF0), 0xDE dots 4-7 (0x0F) and so 4-8 as shown.",
      "The sides each box-drawing character connects (- none, s single, d double):",
      "  code  up down left right",
  };
  for (const BoxEntry& entry : kBoxes) {
    char line[64];
    std::snprintf(line, sizeof line, "  0x%02X  %c   %c    %c    %c", entry.code,
                  Letter(entry.arms.up), Letter(entry.arms.down), Letter(entry.arms.left),
                  Letter(entry.arms.right));
    text.emplace_back(line);
  }
  return text;
}

}  // namespace fontconv
