// The category menu over the start-up picture, and the run of one application.
//
// The menu is drawn once, while MaskedPalette hides it; a dash left of the entries is the cursor,
// moved by the Up and Down arrows (scan codes 72 and 80, which the letters H and P share).

#include "qorgen/flow/menu.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "qorgen/flow/application_file.h"
#include "qorgen/flow/closing_screen.h"
#include "qorgen/flow/pages.h"
#include "qorgen/font/glyph_font.h"
#include "qorgen/font/text_line.h"
#include "qorgen/vga/palette.h"
#include "qorgen/vga/services.h"

namespace {

constexpr std::int16_t kCursorX = 100;
constexpr GlyphCode kCursorGlyph = 37;  // the dash
constexpr std::int16_t kFirstEntryY = 115;
constexpr std::int16_t kLastEntryY = 175;
constexpr std::int16_t kEntryStep = 15;

constexpr std::uint8_t kUpKey = 72;
constexpr std::uint8_t kDownKey = 80;
constexpr std::uint8_t kEnterKey = 13;
constexpr std::uint8_t kEscKey = 27;

// One menu entry: its TextLine filled directly with glyph codes, codes 0 behind them.
void DrawEntry(std::int16_t x, std::int16_t y, std::initializer_list<GlyphCode> codes) {
  Line.fill(0);
  std::size_t p = 1;
  for (GlyphCode code : codes) Line[p++] = code;
  DrawText(x, y, Line);
}

}  // namespace

void DrawMenu() {
  DrawEntry(122, 115, {1, 14, 19, 9});        // ANSI
  DrawEntry(125, 130, {22, 7, 1});            // VGA
  DrawEntry(115, 160, {3, 15, 4, 9, 14, 7});  // CODING
  DrawEntry(119, 145, {13, 21, 19, 9, 3});    // MUSIC
  DrawEntry(125, 175, {5, 24, 9, 20});        // EXIT
}

void RunMenu() {
  std::int16_t y = kFirstEntryY;
  DrawGlyph(kCursorX, y, kCursorGlyph);
  std::uint8_t key = 0;
  do {
    key = NextKey();
    if (key == kUpKey) {
      EraseGlyph(kCursorX, y, kCursorGlyph);
      y = (y == kFirstEntryY) ? kLastEntryY : static_cast<std::int16_t>(y - kEntryStep);
    } else if (key == kDownKey) {
      EraseGlyph(kCursorX, y, kCursorGlyph);
      y = (y < kLastEntryY) ? static_cast<std::int16_t>(y + kEntryStep) : kFirstEntryY;
    }
    DrawGlyph(kCursorX, y, kCursorGlyph);
  } while (key != kEnterKey && key != kEscKey);

  // Esc leaves the menu on the screen; the shutdown follows directly.
  if (key == kEscKey) return;
  switch (y) {
    case 115:
      RunCategory(Category::kAnsi);
      break;
    case 130:
      RunCategory(Category::kVga);
      break;
    case 145:
      RunCategory(Category::kMusic);
      break;
    case 160:
      RunCategory(Category::kCoding);
      break;
    default:  // EXIT
      ClearScreen();
      break;
  }
}

void RunCategory(Category category) {
  ClearScreen();  // the picture and the menu go for good
  PersonalPage();
  switch (category) {
    case Category::kAnsi:
      AnsiPage();
      break;
    case Category::kVga:
      VgaPage();
      break;
    case Category::kMusic:
      MusicPage();
      break;
    case Category::kCoding:
      CodingPage();
      break;
  }
  NotesPage();
  ClearScreen();
  AskAbbreviation();
  ClearScreen();
  WriteApplication(CategoryFileName(category));
  ShowClosingScreen();
  // The file-name line fills the gap between the closing screen's second and third lines.
  PrintText(61, 30, ApplicationFileName + " with some of    ");
  FadeToFull();
  // Any key ends the closing screen; it is left in the queue, never read.
  while (!KeyWaiting()) {
  }
  ClearScreen();
}
