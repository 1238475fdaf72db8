// The abbreviation prompt and the closing screen, the last two screens of an application.
//
// The closing screen names the application file, the two boards to upload it to, the login and
// the password; the boards and the password are build settings. Both screens are drawn while the
// DAC is black and shown only by the fade that follows.

#include "qorgen/flow/closing_screen.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "qorgen/flow/answer_store.h"
#include "qorgen/flow/closing_text.h"
#include "qorgen/font/glyph_font.h"
#include "qorgen/font/line_editor.h"
#include "qorgen/font/text_line.h"
#include "qorgen/vga/palette.h"

namespace {

constexpr std::uint8_t kUnderlineColour = 79;
constexpr int kCommentsSlot = 24;

// Columns of the glyphs of text[first, first + count) when `text` is printed at x: from the
// first pixel column of the first glyph to the last pixel column of the last one, the pen
// moving as DrawText moves it.
struct Span {
  int from = 0;
  int to = -1;
};

Span DrawnColumns(std::int16_t x, std::string_view text, std::size_t first, std::size_t count) {
  Span span;
  int pen = x;
  for (std::size_t k = 0; k < text.size() && k < 30; ++k) {
    const GlyphCode code = CharToGlyph(text[k]);
    const int width = GlyphWidth(code);
    if (k >= first && k < first + count && width > 0) {
      if (span.to < span.from) span.from = pen + 1;
      span.to = pen + width;
    }
    pen += width + 2;
  }
  return span;
}

void Underline(std::int16_t y, Span span) {
  for (int column = span.from; column <= span.to; ++column) {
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
  const std::string board1 = closing::Board1Line();
  const std::string board2 = closing::Board2Line();
  const std::string password = closing::PasswordLine();

  PrintText(50, 1, "Now that you have filled out    ");
  PrintText(65, 15, "the qor application, zip        ");
  PrintText(41, 45, "your best work, and upload it   ");
  PrintText(closing::kBoard1X, closing::kBoard1Y, board1);
  PrintText(closing::kBoard2X, closing::kBoard2Y, board2);
  PrintText(closing::kLoginX, closing::kLoginY, closing::kLoginLine);
  Underline(101, DrawnColumns(closing::kLoginX, closing::kLoginLine, closing::kLoginNameAt,
                              closing::kLoginName.size()));
  Underline(116, DrawnColumns(closing::kPasswordX, password, closing::kPasswordAt,
                              closing::kUploadPassword.size()));
  PrintText(closing::kPasswordX, closing::kPasswordY, password);
  PrintText(61, 125, "Your application will be        ");
  PrintText(59, 140, "viewed by the staff of qor,     ");
  PrintText(62, 155, "and you will be called in       ");
  PrintText(98, 170, "about 3 days.                   ");
}
