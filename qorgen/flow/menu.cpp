// The category menu over the start-up picture, and the run of one application.
//
// The menu is drawn once, while MaskedPalette hides it; a dash left of the entries is the cursor,
// moved by the Up and Down arrows (scan codes 72 and 80, which the letters H and P share).

#include "qorgen/flow/menu.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "qorgen/flow/application_file.h"
#include "qorgen/flow/closing_screen.h"
#include "qorgen/flow/pages.h"
#include "qorgen/font/glyph_font.h"
#include "qorgen/font/text_line.h"
#include "qorgen/services/services.h"
#include "qorgen/vga/palette.h"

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

// One entry: its glyph codes (codes 0 behind them), where it is drawn, and the category it
// chooses (none for EXIT). In the order DrawMenu draws them; the cursor's y picks one.
struct MenuEntry {
  std::array<GlyphCode, 6> codes;
  std::int16_t x;
  std::int16_t y;
  std::optional<Category> category;
};

constexpr MenuEntry kEntries[] = {
    {{1, 14, 19, 9}, 122, 115, Category::kAnsi},          // ANSI
    {{22, 7, 1}, 125, 130, Category::kVga},               // VGA
    {{3, 15, 4, 9, 14, 7}, 115, 160, Category::kCoding},  // CODING
    {{13, 21, 19, 9, 3}, 119, 145, Category::kMusic},     // MUSIC
    {{5, 24, 9, 20}, 125, 175, std::nullopt},             // EXIT
};

}  // namespace

void DrawMenu() {
  for (const MenuEntry& entry : kEntries) {
    Line.fill(0);
    std::copy(entry.codes.begin(), entry.codes.end(), Line.begin() + 1);
    DrawText(entry.x, entry.y, Line);
  }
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
  for (const MenuEntry& entry : kEntries) {
    if (entry.y != y) continue;
    if (entry.category) {
      RunCategory(*entry.category);
    } else {
      ClearScreen();  // EXIT
    }
    return;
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
