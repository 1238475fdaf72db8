// The abbreviation prompt and the closing screen, the last two screens of an application.
//
// The closing screen names the application file, the two boards to upload it to, the login and
// the password; the boards and the password are build settings. Both screens are drawn while the
// DAC is black and shown only by the fade that follows.

#include "qorgen/flow/closing_screen.h"

#include <cstdint>
#include <string_view>

#include "qorgen/flow/answer_store.h"
#include "qorgen/flow/closing_text.h"
#include "qorgen/font/glyph_font.h"
#include "qorgen/font/line_editor.h"
#include "qorgen/font/text_line.h"
#include "qorgen/vga/palette.h"

namespace {

constexpr std::uint8_t kUnderlineColour = 79;
constexpr std::int16_t kLoginUnderlineY = 101;
constexpr std::int16_t kPasswordUnderlineY = 116;
constexpr int kCommentsSlot = 24;
constexpr std::size_t kDrawnCharacters = 30;  // PrintText draws the first 30
constexpr int kGap = 2;

// Underlines characters first to first + count - 1 of a line as PrintText draws it: from the
// first pixel column of their first glyph to the last pixel column of their last one.
void Underline(std::int16_t y, const closing::ClosingLine& line, std::size_t first,
               std::size_t count) {
  int from = 0;
  int to = -1;
  int pen = line.x;
  for (std::size_t k = 0; k < line.text.size() && k < kDrawnCharacters; ++k) {
    const int width = GlyphWidth(CharToGlyph(line.text[k]));
    if (k >= first && k < first + count && width > 0) {
      if (to < from) from = pen + 1;
      to = pen + width;
    }
    pen += width + kGap;
  }
  for (int column = from; column <= to; ++column) {
    PutPixel(static_cast<std::int16_t>(column), y, kUnderlineColour);
  }
}

}  // namespace

void AskAbbreviation() {
  PrintText(1, 1, "what do you want the 2 letter");
  PrintText(1, 15, "abbreviation for you name to ");
  PrintText(1, 30, "be?                          ");
  FadeToFull();
  EditLine(50, 30);
  // The first two glyphs typed are the abbreviation; further ones are ignored.
  AnswerStore[kCommentsSlot][1] = EditBuffer[2];
  AnswerStore[kCommentsSlot][2] = EditBuffer[3];
}

void ShowClosingScreen() {
  const std::vector<closing::ClosingLine> lines = closing::ClosingLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == closing::kPasswordLine) {
      // The underlines follow the login line, before the password's line is drawn.
      Underline(kLoginUnderlineY, lines[closing::kLoginLine], closing::kLoginNameAt,
                closing::kLoginName.size());
      Underline(kPasswordUnderlineY, lines[closing::kPasswordLine], closing::kPasswordAt,
                closing::PasswordLength());
    }
    PrintText(lines[i].x, lines[i].y, lines[i].text);
  }
}
