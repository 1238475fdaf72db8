// STARFALL.ANS: a night over the mountains, drawn with the cursor rather than line by line, so
// that it shows how a file may lean on cursor movement. The finished picture is composed first,
// each cell tagged with the layer that drew it; then every layer is sent in its own order:
//   sky      row by row from the bottom up, each run placed with ESC[r;cH
//   ridge    column by column from the right, each column bottom-up with ESC[D and ESC[A
//            (the last column with ESC[s / ESC[u and ESC[B, since a glyph there wraps at once)
//   moon     its rows from the saved top-left corner: ESC[u, then ESC[nB
//   stars    one ESC[r;cH each, in shuffled order
//   comet    from the tail's end to the head, a glyph and ESC[B making the diagonal
//   lake     right to left, a glyph and ESC[2D
//   title    down the left edge, a glyph, ESC[D and ESC[nB
//   signature letters spaced with ESC[C over the ground already drawn
// The layers go out lake first, then stars, sky, ridge, comet, moon, title and signature, so
// that even the background arrives after what stands on it. AnsiPen follows every move, and the
// screen it ends with must equal the picture.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/make_demo/pen.h"
#include "tools/make_demo/pieces.h"

namespace make_demo {

namespace {

enum Layer {
  kSkyLayer,
  kRidgeLayer,
  kMoonLayer,
  kStarLayer,
  kCometLayer,
  kLakeLayer,
  kTitleLayer,
  kSignatureLayer
};

constexpr int kRows = 24, kLakeRow = 20;  // the lake fills rows 20-24

class Layered {
 public:
  Layered() : art(kRows), layer(kRows * kColumns, kSkyLayer) {}
  void Put(int row, int col, Cell cell, Layer l) {
    if (!art.Contains(row, col)) return;
    art.Put(row, col, cell);
    layer[(row - 1) * kColumns + (col - 1)] = l;
  }
  Layer At(int row, int col) const { return layer[(row - 1) * kColumns + (col - 1)]; }

  Canvas art;
  std::vector<Layer> layer;
};

// The night sky of each row, darkest at the top.
Cell SkyCell(int row) {
  constexpr Cell kSky[] = {
      {kBlank, Attribute(kLightGrey, kBlack)},   {kLightShade, Attribute(kBlue, kBlack)},
      {kLightShade, Attribute(kBlue, kBlack)},   {kMediumShade, Attribute(kBlue, kBlack)},
      {kMediumShade, Attribute(kBlue, kBlack)},  {kDarkShade, Attribute(kBlue, kBlack)},
      {kBlank, Attribute(kLightGrey, kBlue)},    {kLightShade, Attribute(kMagenta, kBlue)},
      {kLightShade, Attribute(kMagenta, kBlue)}, {kMediumShade, Attribute(kMagenta, kBlue)},
  };
  constexpr int n = sizeof kSky / sizeof kSky[0];
  return kSky[(row - 1) * n / (kLakeRow - 1)];
}

int RidgeTop(int col) {
  // Two ranges of peaks, the tops in rows.
  const double x = col;
  const double h = 3.2 + 2.2 * std::sin(x * 0.11 + 0.6) + 1.4 * std::sin(x * 0.29 + 2.0) +
                   std::fabs(std::sin(x * 0.045)) * 2.6;
  return kLakeRow - 1 - static_cast<int>(h);
}

// The sky, every row above the lake.
void PutSky(Layered& p) {
  for (int row = 1; row < kLakeRow; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      p.Put(row, col, SkyCell(row), kSkyLayer);
    }
  }
}

// The ridge: dark rock, snow on the upper rows of the higher peaks.
void PutRidge(Layered& p, Random& random) {
  for (int col = 1; col <= kColumns; ++col) {
    const int top = RidgeTop(col);
    for (int row = top; row < kLakeRow; ++row) {
      const bool snow = top < 15;
      Cell rock = random.Below(3) ? Cell{kBlank, Attribute(kDarkGrey, kBlack)}
                                  : Cell{kLightShade, Attribute(kDarkGrey, kBlack)};
      if (row == top) {
        rock = {kLowerHalf,
                Attribute(snow ? kWhite : kDarkGrey, DominantColour(p.art.At(row, col)) & 7)};
      } else if (row == top + 1 && snow) {
        rock = {kMediumShade, Attribute(kLightGrey, kBlack)};
      } else if (row <= top + 2) {
        rock = {kMediumShade, Attribute(kDarkGrey, kBlack)};
      }
      p.Put(row, col, rock, kRidgeLayer);
    }
  }
}

// The moon, with two dark seas.
void PutMoon(Layered& p) {
  const int moon_row = 2, moon_col = 62;
  const char* moon[] = {" ▄████▄ ", "██▓█████", "████▓▓██", " ▀████▀ "};
  for (int r = 0; r < 4; ++r) {
    const std::string line = moon[r];
    Canvas strip(1);
    strip.Text(1, 1, line, 0x07);
    for (int c = 0; c < 8; ++c) {
      const Cell g = strip.At(1, c + 1);
      if (g.code == kBlank) continue;
      // The seas are white over grey; the rest is white on the sky behind.
      const int background = DominantColour(p.art.At(moon_row + r, moon_col + c)) & 7;
      p.Put(moon_row + r, moon_col + c,
            g.code == kDarkShade ? Cell{kMediumShade, Attribute(kWhite, kLightGrey)}
                                 : Cell{g.code, Attribute(kWhite, background)},
            kMoonLayer);
    }
  }
}

// Stars, where the sky is dark enough.
void PutStars(Layered& p, Random& random) {
  constexpr std::uint8_t kStars[] = {0xFA, 0xF9, '*', '+', '.'};
  for (int i = 0; i < 40; ++i) {
    const int row = 1 + random.Below(8), col = 1 + random.Below(kColumns);
    if (p.At(row, col) != kSkyLayer) continue;
    const int colour = random.Below(4) == 0 ? kYellow : random.Below(2) ? kWhite : kLightGrey;
    const int background = DominantColour(p.art.At(row, col)) & 7;
    p.Put(row, col, Cell{kStars[random.Below(5)], Attribute(colour, background)}, kStarLayer);
  }
}

// The comet: head at the lower right, the tail fading back up to the left.
void PutComet(Layered& p) {
  for (int i = 0; i < 9; ++i) {
    const int row = 3 + i, col = 20 + i;
    const Cell c = i == 8   ? Cell{'*', Attribute(kWhite, DominantColour(p.art.At(row, col)) & 7)}
                   : i >= 6 ? Cell{0xB1, Attribute(kYellow, DominantColour(p.art.At(row, col)) & 7)}
                   : i >= 3 ? Cell{0xB0, Attribute(kYellow, DominantColour(p.art.At(row, col)) & 7)}
                            : Cell{0xF9, Attribute(kBrown, DominantColour(p.art.At(row, col)) & 7)};
    p.Put(row, col, c, kCometLayer);
  }
}

// The lake: the sky and the ridge mirrored darkly, the moon's path on it.
void PutLake(Layered& p, Random& random) {
  for (int row = kLakeRow; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      const int mirror = kLakeRow - 1 - 2 * (row - kLakeRow);
      const bool rock = mirror >= RidgeTop(col);
      Cell c = rock ? Cell{random.Below(4) ? kBlank : kLightShade, Attribute(kDarkGrey, kBlack)}
                    : Cell{row == kLakeRow ? kMediumShade : kLightShade, Attribute(kBlue, kBlack)};
      if (std::abs(col - 66) <= 3 - (row - kLakeRow) / 2 && random.Below(3)) {
        c = {row == kLakeRow ? kMediumShade : kLightShade, Attribute(kWhite, kBlack)};
      } else if (!rock && random.Below(9) == 0) {
        c = {kMediumShade, Attribute(kBlue, kBlack)};
      }
      p.Put(row, col, c, kLakeLayer);
    }
  }
}

// The title down the left edge, the signature along the bottom.
void PutLettering(Layered& p) {
  const std::string title = "STARFALL";
  for (int i = 0; i < static_cast<int>(title.size()); ++i) {
    const int row = 5 + 2 * i;
    p.Put(row, 3,
          Cell{static_cast<std::uint8_t>(title[i]),
               Attribute(i % 2 ? kLightCyan : kWhite, DominantColour(p.art.At(row, 3)) & 7)},
          kTitleLayer);
  }
  const std::string signature = "quillet/qor";
  for (int i = 0; i < static_cast<int>(signature.size()); ++i) {
    const int col = 57 + 2 * i;
    p.Put(kRows, col, Cell{static_cast<std::uint8_t>(signature[i]), Attribute(kLightBlue, kBlack)},
          kSignatureLayer);
  }
}

// The finished picture, each cell tagged with its layer; each layer over those before it.
void Compose(Layered& p, Random& random) {
  PutSky(p);
  PutRidge(p, random);
  PutMoon(p);
  PutStars(p, random);
  PutComet(p);
  PutLake(p, random);
  PutLettering(p);
}

std::vector<std::pair<int, int>> CellsOf(const Layered& p, Layer l) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      if (p.At(row, col) == l) cells.emplace_back(row, col);
    }
  }
  return cells;
}

void DrawSky(const Layered& p, AnsiPen& pen) {
  for (int row = kLakeRow - 1; row >= 1; --row) {
    for (int col = 1; col <= kColumns; ++col) {
      if (p.At(row, col) != kSkyLayer) continue;
      pen.MoveTo(row, col);
      while (col <= kColumns && p.At(row, col) == kSkyLayer) pen.Put(p.art.At(row, col++));
    }
  }
}

void DrawRidge(const Layered& p, AnsiPen& pen) {
  for (int col = kColumns; col >= 1; --col) {
    int top = 0, bottom = 0;
    for (int row = 1; row <= kRows; ++row) {
      if (p.At(row, col) != kRidgeLayer) continue;
      if (!top) top = row;
      bottom = row;
    }
    if (!top) continue;
    pen.MoveTo(bottom, col);
    for (int row = bottom; row >= top; --row) {
      if (p.At(row, col) == kRidgeLayer) {
        if (col == kColumns) {
          pen.Save();
          pen.Put(p.art.At(row, col));
          pen.Restore();
        } else {
          pen.Put(p.art.At(row, col));
          pen.Left(1);
        }
      }
      if (row > top) pen.Up(1);
    }
  }
}

void DrawMoon(const Layered& p, AnsiPen& pen) {
  int top = 0, left = 0;
  for (int row = 1; row <= kRows && !top; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      if (p.At(row, col) == kMoonLayer) {
        top = row;
        left = col - 1;
        break;
      }
    }
  }
  pen.MoveTo(top, left);
  pen.Save();
  for (int row = top; row < top + 4; ++row) {
    pen.Restore();
    if (row > top) pen.Down(row - top);
    for (int col = left; col < left + 10; ++col) {
      if (p.At(row, col) == kMoonLayer) {
        pen.Put(p.art.At(row, col));
      } else {
        pen.Right(1);
      }
    }
  }
}

void DrawStars(const Layered& p, AnsiPen& pen, Random& random) {
  auto stars = CellsOf(p, kStarLayer);
  for (std::size_t i = stars.size(); i > 1; --i) {
    std::swap(stars[i - 1], stars[static_cast<std::size_t>(random.Below(static_cast<int>(i)))]);
  }
  for (const auto& [row, col] : stars) {
    pen.MoveTo(row, col);
    pen.Put(p.art.At(row, col));
  }
}

void DrawComet(const Layered& p, AnsiPen& pen) {
  // From the tail's end to the head: a glyph moves the cursor right, ESC[B moves it down.
  bool placed = false;
  for (const auto& [row, col] : CellsOf(p, kCometLayer)) {
    if (placed && pen.row() + 1 == row && pen.col() == col) {
      pen.Down(1);
    } else {
      pen.MoveTo(row, col);
    }
    placed = true;
    pen.Put(p.art.At(row, col));
  }
}

void DrawLake(const Layered& p, AnsiPen& pen) {
  for (int row = kLakeRow; row <= kRows; ++row) {
    // The last column first: the glyph there wraps the cursor, so the rest starts anew.
    if (p.At(row, kColumns) == kLakeLayer) {
      pen.MoveTo(row, kColumns);
      pen.Put(p.art.At(row, kColumns));
    }
    pen.MoveTo(row, kColumns - 1);
    for (int col = kColumns - 1; col >= 1; --col) {
      if (p.At(row, col) == kLakeLayer) {
        pen.Put(p.art.At(row, col));
        if (col > 1) pen.Left(2);
      } else if (col > 1) {
        pen.Left(1);
      }
    }
  }
}

void DrawTitle(const Layered& p, AnsiPen& pen) {
  const auto letters = CellsOf(p, kTitleLayer);
  pen.MoveTo(letters.front().first, letters.front().second);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    pen.Put(p.art.At(letters[i].first, letters[i].second));
    pen.Left(1);
    if (i + 1 < letters.size()) pen.Down(letters[i + 1].first - letters[i].first);
  }
}

void DrawSignature(const Layered& p, AnsiPen& pen) {
  const auto letters = CellsOf(p, kSignatureLayer);
  pen.MoveTo(letters.front().first, letters.front().second);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    pen.Put(p.art.At(letters[i].first, letters[i].second));
    if (i + 1 < letters.size() && letters[i + 1].second > pen.col()) {
      pen.Right(letters[i + 1].second - pen.col());
    }
  }
}

}  // namespace

Piece MakeStarfall() {
  Layered picture;
  Random random(0x57A2FA11);
  Compose(picture, random);

  AnsiPen pen(25);
  pen.ClearScreen(0x07);
  DrawLake(picture, pen);
  DrawStars(picture, pen, random);
  DrawSky(picture, pen);
  DrawRidge(picture, pen);
  DrawComet(picture, pen);
  DrawMoon(picture, pen);
  DrawTitle(picture, pen);
  DrawSignature(picture, pen);
  pen.MoveTo(25, 1);
  pen.Finish();
  pen.ExpectScreen(picture.art);
  return {"STARFALL.ANS", "Night falls, drawn out of order", "quillet", pen.bytes(), pen.screen()};
}

}  // namespace make_demo
