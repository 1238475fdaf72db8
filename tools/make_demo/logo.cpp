// QORLOGO.ANS: the group's name in big chrome letters, leaning, with a sky above the horizon
// line of the chrome (white, cyan, blue) and a desert below it (brown to yellow), a grey drop
// shadow, and the pack's title under it.
#include <algorithm>
#include <array>

#include "tools/make_demo/letters.h"
#include "tools/make_demo/pen.h"
#include "tools/make_demo/pieces.h"

namespace make_demo {

namespace {

constexpr int kTopRow = 3, kLetterRows = 16;

// The chrome from the top row of the letters to the bottom one: the texture of a cell wholly in a
// letter, and the one colour its edge pixels take.
struct Chrome {
  Cell full;
  int solid;
};
constexpr std::array<Chrome, kLetterRows> kChrome = {{
    {{kFullBlock, Attribute(kWhite, kBlack)}, kWhite},
    {{kDarkShade, Attribute(kWhite, kCyan)}, kWhite},
    {{kMediumShade, Attribute(kWhite, kCyan)}, kLightCyan},
    {{kDarkShade, Attribute(kLightCyan, kCyan)}, kLightCyan},
    {{kLightShade, Attribute(kLightCyan, kCyan)}, kCyan},
    {{kFullBlock, Attribute(kCyan, kBlack)}, kCyan},
    {{kMediumShade, Attribute(kCyan, kBlue)}, kCyan},
    {{kLightShade, Attribute(kCyan, kBlue)}, kBlue},
    {{kDarkShade, Attribute(kBlue, kBlack)}, kBlue},
    {{kMediumShade, Attribute(kBrown, kBlack)}, kBrown},
    {{kDarkShade, Attribute(kBrown, kBlack)}, kBrown},
    {{kLightShade, Attribute(kYellow, kBrown)}, kBrown},
    {{kMediumShade, Attribute(kYellow, kBrown)}, kYellow},
    {{kDarkShade, Attribute(kYellow, kBrown)}, kYellow},
    {{kFullBlock, Attribute(kYellow, kBlack)}, kYellow},
    {{kFullBlock, Attribute(kYellow, kBlack)}, kYellow},
}};

// One step lighter or darker along the chrome: above the horizon light is up, below it down.
int Lighter(int i) {
  return std::clamp(i < 8 ? i - 1 : i + 1, 0, kLetterRows - 1);
}
int Darker(int i) {
  return std::clamp(i < 8 ? i + 1 : i - 1, 0, kLetterRows - 1);
}

}  // namespace

Piece MakeLogo() {
  Canvas art(24);
  const int top = (kTopRow - 1) * 2 + 1, height = kLetterRows * 2 - 2;
  const LetterBox q{1, top, 23, height, 6, 5, 6}, o{27, top, 23, height, 6, 5, 6},
      r{52, top, 22, height, 6, 5, 6};
  auto in_letter = [&](int x, int y) { return InQ(q, x, y) || InO(o, x, y) || InR(r, x, y); };
  auto in_shadow = [&](int x, int y) { return !in_letter(x, y) && in_letter(x - 1, y - 2); };

  for (int row = kTopRow; row < kTopRow + kLetterRows + 2; ++row) {
    const int i = std::min(row - kTopRow, kLetterRows - 1);
    for (int col = 1; col <= kColumns; ++col) {
      const int x = col - 1, y = (row - 1) * 2;
      const bool upper = in_letter(x, y), lower = in_letter(x, y + 1);
      auto full = [&](int c) { return in_letter(c - 1, y) && in_letter(c - 1, y + 1); };
      if (upper && lower) {
        const int shade = !full(col - 1) ? Lighter(i) : !full(col + 1) ? Darker(i) : i;
        art.Put(row, col, kChrome[shade].full);
        continue;
      }
      const bool shadow_upper = in_shadow(x, y), shadow_lower = in_shadow(x, y + 1);
      if (!upper && !lower && shadow_upper && shadow_lower) {
        art.Put(row, col, kMediumShade, Attribute(kDarkGrey, kBlack));
        continue;
      }
      if (!upper && !lower && !shadow_upper && !shadow_lower) continue;
      const int colour = kChrome[i].solid;
      art.Put(row, col,
              HalfBlockCell(upper          ? colour
                            : shadow_upper ? kDarkGrey
                                           : kBlack,
                            lower          ? colour
                            : shadow_lower ? kDarkGrey
                                           : kBlack));
    }
  }

  art.Text(21, 17, "─────────═══[ the QOR art pack ]═══─────────", Attribute(kDarkGrey, kBlack));
  art.Text(21, 31, "the QOR art pack", Attribute(kYellow, kBlack));
  art.Text(23, 58, "logo: vantrelis", Attribute(kDarkGrey, kBlack));

  AnsiPen pen(25);
  pen.ClearScreen(0x07);
  WriteRows(art, pen);
  pen.Finish();
  pen.ExpectScreen(art);
  return {"QORLOGO.ANS", "The QOR logo in chrome", "vantrelis", pen.bytes(), pen.screen()};
}

}  // namespace make_demo
