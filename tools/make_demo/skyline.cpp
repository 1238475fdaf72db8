// SKYLINE.ANS: a city at sunset by the water. The sky runs from night blue through magenta and
// red to the glow at the horizon in shades; the sun, striped in its lower half, sets behind the
// black towers with their windows lit; the water below mirrors the sun and the lights in broken
// lines.
#include <cmath>
#include <cstdlib>

#include "tools/make_demo/pen.h"
#include "tools/make_demo/pieces.h"

namespace make_demo {

namespace {

constexpr int kHorizonRow = 16;  // last row of sky; the water starts below it
constexpr int kSunX = 40, kSunY = 21, kSunRadius = 12;  // pixels

// The sky of each row, from the top.
constexpr Cell kSky[kHorizonRow] = {
    {kBlank, Attribute(kLightGrey, kBlack)},   {kBlank, Attribute(kLightGrey, kBlack)},
    {kLightShade, Attribute(kBlue, kBlack)},   {kMediumShade, Attribute(kBlue, kBlack)},
    {kDarkShade, Attribute(kBlue, kBlack)},    {kBlank, Attribute(kLightGrey, kBlue)},
    {kLightShade, Attribute(kMagenta, kBlue)}, {kMediumShade, Attribute(kMagenta, kBlue)},
    {kDarkShade, Attribute(kMagenta, kBlue)},  {kBlank, Attribute(kLightGrey, kMagenta)},
    {kLightShade, Attribute(kRed, kMagenta)},  {kMediumShade, Attribute(kRed, kMagenta)},
    {kDarkShade, Attribute(kRed, kMagenta)},   {kBlank, Attribute(kLightGrey, kRed)},
    {kLightShade, Attribute(kLightRed, kRed)}, {kMediumShade, Attribute(kYellow, kRed)},
};

void Sky(Canvas& art, Random& random) {
  for (int row = 1; row <= kHorizonRow; ++row) {
    art.Fill(row, 1, 1, kColumns, kSky[row - 1]);
  }
  // Stars where the sky is still dark.
  constexpr std::uint8_t kStars[] = {0xFA, 0xF9, '.', '*', '+'};
  for (int i = 0; i < 34; ++i) {
    const int row = 1 + random.Below(3), col = 1 + random.Below(kColumns);
    const std::uint8_t code = kStars[random.Below(5)];
    const int colour = random.Below(3) == 0 ? kWhite : random.Below(2) ? kLightGrey : kDarkGrey;
    art.Put(row, col, code, Attribute(colour, kBlack));
  }
  // Thin clouds, lit from below.
  const struct {
    int row, col, length;
  } clouds[] = {{8, 6, 18}, {9, 14, 12}, {7, 51, 22}, {10, 58, 14}, {11, 2, 10}, {12, 66, 9}};
  for (const auto& c : clouds) {
    for (int i = 0; i < c.length; ++i) {
      const bool edge = i == 0 || i == c.length - 1;
      art.Put(c.row, c.col + i, edge ? kLowerHalf : kUpperHalf,
              Attribute(c.row < 10 ? kLightMagenta : kLightRed, c.row < 10 ? kBlue : kMagenta));
    }
  }
}

void Sun(Pixels& pixels) {
  for (int y = kSunY - kSunRadius; y <= kSunY + kSunRadius && y < kHorizonRow * 2; ++y) {
    const int dy = y - kSunY;
    // Bands cut out of the lower half, widening towards the horizon.
    if (dy == 3 || dy == 6 || dy == 7 || dy == 9 || dy == 10) continue;
    for (int x = kSunX - kSunRadius - 1; x <= kSunX + kSunRadius + 1; ++x) {
      const double dx = (x - kSunX) + 0.5;
      if (dx * dx + dy * dy > kSunRadius * kSunRadius) continue;
      pixels.Set(x, y, dy < -5 ? kYellow : dy < 2 ? kWhite - 1 : kLightRed);
    }
  }
}

struct Tower {
  int left, width, top;  // top in pixels
};

// Towers from left to right, their roofs in pixels; some carry a mast.
std::vector<Tower> Towers(Random& random) {
  std::vector<Tower> towers;
  for (int x = 0; x < kColumns;) {
    const int width = 3 + random.Below(6);
    const bool centre = std::abs(x + width / 2 - kSunX) < 15;
    const int height = (centre ? 2 : 5) + random.Below(centre ? 6 : 16);
    towers.push_back({x, width, kHorizonRow * 2 - height});
    x += width + (random.Below(4) == 0 ? 1 : 0);
  }
  return towers;
}

void City(Canvas& art, Pixels& pixels, const std::vector<Tower>& towers, Random& random) {
  for (const Tower& t : towers) {
    for (int x = t.left; x < t.left + t.width; ++x) {
      for (int y = t.top; y < kHorizonRow * 2; ++y) pixels.Set(x, y, kBlack);
    }
  }
  pixels.DrawInto(art);
  for (const Tower& t : towers) {
    const int top_row = t.top / 2 + 2;  // first row wholly inside the tower, from 1
    for (int row = top_row + 1; row <= kHorizonRow; ++row) {
      for (int col = t.left + 2; col < t.left + t.width; col += 2) {
        const int lit = random.Below(10);
        if (lit < 4) continue;
        art.Put(row, col, 0xFE, Attribute(lit < 8 ? kBrown : kYellow, kBlack));
      }
    }
    if (t.width >= 6 && t.top < 14) {
      const int mast = t.left + t.width / 2 + 1;
      art.Put(t.top / 2 + 1 - (t.top % 2 == 0 ? 1 : 0), mast, 0xB3, Attribute(kDarkGrey, kBlack));
    }
  }
}

// The water of each row below the horizon: the sky's colours mirrored and darkening outwards,
// with the background each overlay on that row keeps.
struct WaterRow {
  Cell base;
  Cell ripple;
  int background;  // of the sun's path and the lights; 0 where the row is too dark for them
};
constexpr WaterRow kWater[] = {
    {{kMediumShade, Attribute(kRed, kMagenta)}, {0xC4, Attribute(kLightRed, kMagenta)}, kMagenta},
    {{kDarkShade, Attribute(kMagenta, kBlue)}, {0xC4, Attribute(kLightMagenta, kBlue)}, kBlue},
    {{kMediumShade, Attribute(kMagenta, kBlue)}, {0xC4, Attribute(kLightMagenta, kBlue)}, kBlue},
    {{kLightShade, Attribute(kMagenta, kBlue)}, {0xC4, Attribute(kLightBlue, kBlue)}, kBlue},
    {{kBlank, Attribute(kLightGrey, kBlue)}, {0xC4, Attribute(kLightBlue, kBlue)}, kBlue},
    {{kDarkShade, Attribute(kBlue, kBlack)}, {kBlank, Attribute(kLightGrey, kBlue)}, kBlack},
    {{kMediumShade, Attribute(kBlue, kBlack)}, {kDarkShade, Attribute(kBlue, kBlack)}, kBlack},
    {{kLightShade, Attribute(kBlue, kBlack)}, {kMediumShade, Attribute(kBlue, kBlack)}, kBlack},
};

void Water(Canvas& art, const std::vector<Tower>& towers, Random& random) {
  for (int row = kHorizonRow + 1; row <= 24; ++row) {
    const WaterRow& w = kWater[row - kHorizonRow - 1];
    art.Fill(row, 1, 1, kColumns, w.base);
    for (int col = 1; col <= kColumns; ++col) {
      if (random.Below(9) == 0) art.Put(row, col, w.ripple);
    }
    if (w.background == kBlack) continue;
    // The sun's path: lines narrowing and breaking up further out.
    const int depth = row - kHorizonRow;
    const int half = kSunRadius + 1 - depth;
    for (int col = kSunX - half + 1; col <= kSunX + half; ++col) {
      if (random.Below(10) < depth) continue;
      const int colour = depth <= 2 ? kYellow : depth <= 5 ? kLightRed : kRed;
      art.Put(row, col, depth <= 3 ? 0xCD : 0xC4, Attribute(colour, w.background));
    }
  }
  // The lights of the towers, drawn out in broken vertical streaks.
  for (const Tower& t : towers) {
    if (random.Below(3) == 0) continue;
    const int col = t.left + 1 + random.Below(t.width);
    const int length = 1 + random.Below(4);
    for (int row = kHorizonRow + 1; row <= kHorizonRow + length; ++row) {
      const WaterRow& w = kWater[row - kHorizonRow - 1];
      if (w.background == kBlack) break;
      art.Put(row, col, random.Below(3) ? 0xB3 : 0xFA,
              Attribute(row > kHorizonRow + 2 ? kBrown : kYellow, w.background));
    }
  }
}

}  // namespace

Piece MakeSkyline() {
  Canvas art(24);
  Random random(0x5EA5C17E);
  Sky(art, random);
  Pixels pixels(24);
  Sun(pixels);
  pixels.DrawInto(art);
  Pixels city(24);
  const auto towers = Towers(random);
  City(art, city, towers, random);
  Water(art, towers, random);
  art.Text(24, 69, " oxbrine/qor", Attribute(kDarkGrey, kBlack));

  AnsiPen pen(25);
  pen.ClearScreen(0x07);
  WriteRows(art, pen);
  pen.Finish();
  pen.ExpectScreen(art);
  return {"SKYLINE.ANS", "Sunset over the harbour city", "oxbrine", pen.bytes(), pen.screen()};
}

}  // namespace make_demo
