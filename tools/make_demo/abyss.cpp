// ABYSS50.ANS: a dive from the sky to the sea floor, 49 rows tall, for the 50-line screen (the
// cursor ends on row 50, where the viewer's prompt goes); on 25 lines it scrolls by. The water
// darkens from cyan through blue to black, light falls in shafts from the surface, fish swim at
// their depths, a lantern fish glows (blinking) in the dark and a chest lies on the sand.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/make_demo/pen.h"
#include "tools/make_demo/pieces.h"

namespace make_demo {

namespace {

constexpr int kRows = 49;
constexpr int kSurfaceRow = 7;  // the waves; the water starts below
constexpr int kFloorRow = 44;   // the first row of sand

// The water from light to dark, each a texture.
constexpr Cell kDepth[] = {
    {kLightShade, Attribute(kWhite, kCyan)},  {kLightShade, Attribute(kLightCyan, kCyan)},
    {kBlank, Attribute(kLightGrey, kCyan)},   {kDarkShade, Attribute(kCyan, kBlue)},
    {kMediumShade, Attribute(kCyan, kBlue)},  {kLightShade, Attribute(kCyan, kBlue)},
    {kBlank, Attribute(kLightGrey, kBlue)},   {kDarkShade, Attribute(kBlue, kBlack)},
    {kMediumShade, Attribute(kBlue, kBlack)}, {kLightShade, Attribute(kBlue, kBlack)},
    {kBlank, Attribute(kLightGrey, kBlack)},
};
constexpr int kDepths = sizeof kDepth / sizeof kDepth[0];

int DepthAt(int row) {
  const int span = kFloorRow - 2 - (kSurfaceRow + 1);
  return std::clamp((row - kSurfaceRow - 1) * kDepths / span, 0, kDepths - 1);
}

// Text in a colour, keeping the background of the water or sand it is drawn on.
void Over(Canvas& art, int row, int col, std::string_view text, int colour, bool blink = false) {
  Canvas strip(1);
  strip.Text(1, 1, text, 0x07);
  for (int i = 0; i < kColumns && col + i <= kColumns; ++i) {
    const Cell drawn = strip.At(1, i + 1);
    if (drawn.code == kBlank || !art.Contains(row, col + i)) continue;
    const int background = DominantColour(art.At(row, col + i)) & 7;
    art.Put(row, col + i, drawn.code, Attribute(colour, background, blink));
  }
}

void SkyAndSurface(Canvas& art) {
  const Cell sky[] = {
      {kBlank, Attribute(kLightGrey, kBlue)},      {kBlank, Attribute(kLightGrey, kBlue)},
      {kLightShade, Attribute(kLightBlue, kBlue)}, {kMediumShade, Attribute(kLightBlue, kBlue)},
      {kDarkShade, Attribute(kLightBlue, kBlue)},  {kLightShade, Attribute(kLightCyan, kBlue)}};
  for (int row = 1; row < kSurfaceRow; ++row) art.Fill(row, 1, 1, kColumns, sky[row - 1]);
  // The sun, and two clouds.
  Pixels pixels(kRows);
  for (int y = 0; y < 9; ++y) {
    for (int x = 60; x < 74; ++x) {
      const double dx = x - 66.5, dy = y - 4;
      if (dx * dx + dy * dy <= 19) pixels.Set(x, y, kYellow);
    }
  }
  const struct { int x, y, w; } clouds[] = {{24, 5, 16}, {28, 4, 8}, {44, 8, 12}, {47, 7, 6}};
  for (const auto& c : clouds) {
    for (int x = c.x; x < c.x + c.w; ++x) pixels.Set(x, c.y, kWhite);
  }
  pixels.DrawInto(art);
  art.Text(2, 3, "A  B  Y  S  S", Attribute(kWhite, kBlue));
  art.Text(3, 3, "fifty lines down", Attribute(kLightCyan, kBlue));

  // The surface: a swell in pixels across rows 6 and 7, white crests on cyan water.
  art.Fill(kSurfaceRow, 1, 1, kColumns, Cell{kFullBlock, Attribute(kCyan, kBlack)});
  Pixels waves(kRows);
  for (int x = 0; x < kColumns; ++x) {
    const int crest =
        (kSurfaceRow - 1) * 2 - 1 + static_cast<int>(std::lround(1.2 * std::sin(x * 0.55)));
    waves.Set(x, crest, kWhite);
    for (int y = crest + 1; y < kSurfaceRow * 2; ++y) waves.Set(x, y, kCyan);
  }
  waves.DrawInto(art);
}

void Water(Canvas& art, Random& random) {
  for (int row = kSurfaceRow + 1; row < kFloorRow; ++row) {
    art.Fill(row, 1, 1, kColumns, kDepth[DepthAt(row)]);
  }
  // Shafts of light, leaning to the left and fading with depth.
  for (int start : {14, 31, 47, 70}) {
    for (int row = kSurfaceRow + 1; row < kSurfaceRow + 24; ++row) {
      const int depth = DepthAt(row);
      const int lighter = std::max(0, depth - (row < kSurfaceRow + 12 ? 2 : 1));
      const int col = start - (row - kSurfaceRow) / 2;
      for (int w = 0; w < 3; ++w) {
        if (random.Below(5) == 0) continue;
        art.Put(row, col + w, kDepth[lighter]);
      }
    }
  }
}

void Life(Canvas& art, Random& random) {
  // A shoal near the surface, bigger fish lower down.
  for (int i = 0; i < 9; ++i) {
    const int col = 40 + random.Below(28);
    const int row = 10 + random.Below(6);
    Over(art, row, col, "><>", i % 3 ? kYellow : kWhite);
  }
  Over(art, 18, 8, "<°)))><", kLightRed);
  Over(art, 21, 55, "><(((°>", kYellow);
  Over(art, 24, 30, "<°)))><", kBrown);
  // A jellyfish.
  Over(art, 27, 62, "▄███▄", kLightMagenta);
  Over(art, 28, 62, "▀▀▀▀▀", kMagenta);
  Over(art, 29, 62, "│ ) │", kMagenta);
  Over(art, 30, 62, ") │ (", kMagenta);
  Over(art, 31, 63, "│ )", kMagenta);
  // The lantern fish in the dark, its lure blinking.
  Over(art, 35, 20, "┌☼", kDarkGrey);
  Over(art, 35, 21, "☼", kYellow, true);
  Over(art, 36, 12, "▄▄▄▄▄▄▄▄│▄", kDarkGrey);
  Over(art, 37, 10, "▄█▓▒░░░░▒▓██▄", kDarkGrey);
  Over(art, 37, 19, "°", kYellow);
  Over(art, 38, 10, "▀█▓▒░░░▲▲▲▲▀▀", kDarkGrey);
  Over(art, 38, 17, "▲▲▲▲", kWhite);
  Over(art, 39, 12, "▀▀▀▀▀▀▀▀▀", kDarkGrey);
  // Bubbles rising from the chest to the surface.
  for (int row = kFloorRow - 2; row > kSurfaceRow; row -= 1 + random.Below(2)) {
    const char* bubble = random.Below(3) ? "°" : random.Below(2) ? "o" : "∙";
    Over(art, row, 55 + random.Below(3) - (kFloorRow - row) / 9, bubble, kLightCyan);
  }
  // Depth marks on the right edge.
  const struct {
    int row;
    const char* text;
  } marks[] = {{9, "─ 5 m"}, {16, "─ 40 m"}, {24, "─ 200 m"}, {33, "─ 1000 m"}, {41, "─ 4000 m"}};
  for (const auto& m : marks) Over(art, m.row, 72, m.text, m.row < 30 ? kWhite : kDarkGrey);
}

void Floor(Canvas& art, Random& random) {
  // The sand: an uneven top in pixels, then shades of brown with dark stones.
  Pixels sand(kRows);
  for (int x = 0; x < kColumns; ++x) {
    const int top = (kFloorRow - 1) * 2 - 1 +
                    static_cast<int>(std::lround(1.5 * std::sin(x * 0.13) + std::sin(x * 0.41)));
    for (int y = top; y < kFloorRow * 2; ++y) sand.Set(x, y, kBrown);
  }
  sand.DrawInto(art);
  for (int row = kFloorRow + 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      const int n = random.Below(7);
      const Cell cell = n < 2   ? Cell{kMediumShade, Attribute(kBrown, kBlack)}
                        : n < 4 ? Cell{kDarkShade, Attribute(kBrown, kBlack)}
                        : n < 5 ? Cell{kLightShade, Attribute(kDarkGrey, kBrown)}
                        : n < 6 ? Cell{kLightShade, Attribute(kYellow, kBrown)}
                                : Cell{kBlank, Attribute(kLightGrey, kBrown)};
      art.Put(row, col, cell);
    }
  }
  // Weed swaying up from the sand, in clumps.
  for (int col : {3, 5, 8, 24, 26, 29, 38, 41, 44, 64, 66, 69}) {
    const int height = 5 + random.Below(7);
    for (int i = 0; i < height; ++i) {
      Over(art, kFloorRow - i, col + ((i / 2) % 2), i % 2 ? ")" : "(",
           i < 3   ? kGreen
           : i < 7 ? kLightGreen
                   : kGreen);
    }
  }
  // The chest.
  Over(art, kFloorRow - 3, 51, "▄▄▄▄▄▄▄▄▄", kBrown);
  Over(art, kFloorRow - 2, 50, "█▓▓▓▓▓▓▓▓▓█", kBrown);
  Over(art, kFloorRow - 2, 54, "QOR", kYellow);
  Over(art, kFloorRow - 1, 50, "█▀▀▀▀■▀▀▀▀█", kBrown);
  Over(art, kFloorRow - 1, 55, "■", kYellow);
  art.Text(kRows, 66, " marrowfax/qor ", Attribute(kDarkGrey, kBlack));
}

}  // namespace

Piece MakeAbyss() {
  Canvas art(kRows);
  Random random(0xAB755E50);
  SkyAndSurface(art);
  Water(art, random);
  Life(art, random);
  Floor(art, random);

  // Drawn for 25 rows: every scroll then happens as on a 25-line screen, where the file
  // scrolls by; the bytes are the same on 50 lines, where it stands whole.
  AnsiPen pen(25);
  pen.ClearScreen(0x07);
  WriteRows(art, pen);
  pen.Finish();
  pen.ExpectScreen(art, kRows - 23);
  Piece piece{"ABYSS50.ANS", "A dive to the sea floor, 50 lines", "marrowfax", pen.bytes(),
              Canvas(50)};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) piece.screen.Put(r, c, art.At(r, c));
  }
  return piece;
}

}  // namespace make_demo
