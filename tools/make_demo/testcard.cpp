// TESTCARD.ANS: every attribute of the text screen and every glyph of code page 437. The colour
// grid shows each of the 16 foregrounds on each of the 8 backgrounds, the cell text being the
// attribute byte itself; below it the blink bit, and to the right the 256 codes, where those that
// DOS output cannot draw (BEL, BS, TAB, LF, CR, Ctrl-Z, ESC) have a red placeholder.
#include <cstdio>
#include <string>

#include "tools/make_demo/pen.h"
#include "tools/make_demo/pieces.h"

namespace make_demo {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr Cell kPlaceholder{kBlank, Attribute(kWhite, kRed)};

bool IsUndrawable(int code) {
  return code == 7 || code == 8 || code == 9 || code == 10 || code == 13 || code == 26 ||
         code == 27;
}

void ColourGrid(Canvas& card) {
  constexpr int kLeft = 6, kTop = 3;
  card.Text(kTop, 1, "bg\\fg", Attribute(kDarkGrey, kBlack));
  for (int fg = 0; fg < 16; ++fg) {
    card.Put(kTop, kLeft + 2 * fg, kHex[fg], Attribute(fg < 8 ? kLightGrey : kWhite, kBlack));
  }
  for (int bg = 0; bg < 8; ++bg) {
    const int row = kTop + 1 + bg;
    card.Text(row, 2, std::string("bg") + kHex[bg], Attribute(kDarkGrey, kBlack));
    for (int fg = 0; fg < 16; ++fg) {
      const std::uint8_t a = Attribute(fg, bg);
      card.Put(row, kLeft + 2 * fg, kHex[bg], a);
      card.Put(row, kLeft + 2 * fg + 1, kHex[fg], a);
    }
  }
  card.Text(kTop + 9, kLeft, "└──── dark ────┘└─── bright ───┘", Attribute(kDarkGrey, kBlack));

  // The blink bit: white on each background, then each foreground on black.
  const int blink_row = kTop + 11;
  card.Text(blink_row, 1, "blink", Attribute(kDarkGrey, kBlack));
  for (int bg = 0; bg < 8; ++bg) {
    const std::uint8_t a = Attribute(kWhite, bg, true);
    char text[8];
    std::snprintf(text, sizeof text, " %02X ", a);
    card.Text(blink_row, kLeft + 4 * bg, text, a);
  }
  for (int fg = 0; fg < 16; ++fg) {
    const std::uint8_t a = Attribute(fg, kBlack, true);
    card.Put(blink_row + 1, kLeft + 2 * fg, '8', a);
    card.Put(blink_row + 1, kLeft + 2 * fg + 1, kHex[fg], a);
  }

  const std::uint8_t note = Attribute(kDarkGrey, kBlack), key = Attribute(kLightGrey, kBlack);
  card.Text(blink_row + 3, 1, "SGR", note);
  card.Text(blink_row + 3, 6, "30-37", key);
  card.Text(blink_row + 3, 12, "foreground", note);
  card.Text(blink_row + 3, 24, "40-47", key);
  card.Text(blink_row + 3, 30, "background", note);
  card.Text(blink_row + 4, 6, "1", key);
  card.Text(blink_row + 4, 8, "bright", Attribute(kWhite, kBlack));
  card.Text(blink_row + 4, 16, "5", key);
  card.Text(blink_row + 4, 18, "blink", Attribute(kLightRed, kBlack, true));
  card.Text(blink_row + 4, 25, "0", key);
  card.Text(blink_row + 4, 27, "light grey", Attribute(kLightGrey, kBlack));
}

void GlyphTable(Canvas& card) {
  constexpr int kLeft = 47, kTop = 3;
  for (int low = 0; low < 16; ++low) {
    card.Put(kTop, kLeft + 2 * low, kHex[low], Attribute(kLightCyan, kBlack));
  }
  for (int high = 0; high < 16; ++high) {
    const int row = kTop + 1 + high;
    card.Put(row, kLeft - 4, kHex[high], Attribute(kLightCyan, kBlack));
    card.Put(row, kLeft - 3, '_', Attribute(kCyan, kBlack));
    for (int low = 0; low < 16; ++low) {
      const int code = high * 16 + low;
      const Cell cell = IsUndrawable(code)
                            ? kPlaceholder
                            : Cell{static_cast<std::uint8_t>(code),
                                   Attribute(high % 2 ? kLightGrey : kWhite, kBlack)};
      card.Put(row, kLeft + 2 * low, cell);
    }
  }
  const int legend = kTop + 18;
  card.Put(legend, kLeft - 4, kPlaceholder);
  card.Text(legend, kLeft - 2, "not drawn: 07 08 09 0A 0D 1A 1B", Attribute(kDarkGrey, kBlack));
}

}  // namespace

Piece MakeTestCard() {
  Canvas card(24);
  card.Fill(1, 1, 1, kColumns, Cell{kBlank, Attribute(kWhite, kBlue)});
  card.Text(1, 2, "■ QOR TEST CARD", Attribute(kWhite, kBlue));
  card.Text(1, 40, "16 fg x 8 bg · blink · bright · CP437 ■", Attribute(kLightCyan, kBlue));
  ColourGrid(card);
  GlyphTable(card);
  // The sixteen foregrounds as one bar of full blocks across the screen.
  for (int colour = 0; colour < 16; ++colour) {
    card.Fill(23, 1 + 5 * colour, 1, 5, Cell{kFullBlock, Attribute(colour, kBlack)});
  }
  card.Text(24, 1, "a test card for the QOR art pack ─ tessaly", Attribute(kDarkGrey, kBlack));

  AnsiPen pen(25);
  pen.ClearScreen(0x07);
  WriteRows(card, pen);
  pen.Finish();
  pen.ExpectScreen(card);
  return {"TESTCARD.ANS", "Test card: colours, blink, CP437", "tessaly", pen.bytes(), pen.screen()};
}

}  // namespace make_demo
