// The closing screen's lines, made from the build settings, and the test that a line fits.

#include "qorgen/flow/closing_text.h"

#include "qorgen/flow/category.h"
#include "qorgen/font/glyph_font.h"
#include "qorgen/font/text_line.h"
#include "qorgen_closing_settings.h"

namespace closing {

namespace {

constexpr std::size_t kDrawnCharacters = 30;  // PrintText draws elements 1 to 30
constexpr int kLastColumn = 319;
constexpr int kGap = 2;

// Padded in place: a padded copy handed back by value is a move GCC's overflow check misjudges
// once the settings' lengths are known at link time.
void PadTo(std::string& text, std::size_t length) {
  if (text.size() < length) text.append(length - text.size(), ' ');
}

}  // namespace

std::size_t PasswordLength() {
  return kUploadPassword.size();
}

std::vector<ClosingLine> ClosingLines() {
  std::string board1 = "to " + std::string(kBoard1Name) + " - " + std::string(kBoard1Phone);
  PadTo(board1, 32);
  std::string board2 = "or " + std::string(kBoard2Name) + " - " + std::string(kBoard2Phone) + ".";
  PadTo(board2, 32);
  std::string password = "password " + std::string(kUploadPassword) + ".";
  PadTo(password, 31);
  return {
      {50, 1, "Now that you have filled out    ", {}, true},
      {65, 15, "the qor application, zip        ", {}, true},
      {41, 45, "your best work, and upload it   ", {}, true},
      {36, 60, board1, "QOR_BOARD1_NAME, QOR_BOARD1_PHONE", true},
      {64, 75, board2, "QOR_BOARD2_NAME, QOR_BOARD2_PHONE", true},
      {62, 90, "Login as   vantrelis with           ", {}, true},
      {95, 105, password, "QOR_UPLOAD_PASSWORD", false},
      {61, 125, "Your application will be        ", {}, true},
      {59, 140, "viewed by the staff of qor,     ", {}, true},
      {62, 155, "and you will be called in       ", {}, true},
      {98, 170, "about 3 days.                   ", {}, true},
  };
}

std::vector<ClosingLine> WidestFileNameLines() {
  std::vector<ClosingLine> lines;
  for (Category category : {Category::kAnsi, Category::kVga, Category::kMusic, Category::kCoding}) {
    // W is the widest glyph.
    lines.push_back(
        {61, 30, "WW-" + std::string(CategoryFileName(category)) + " with some of    ", {}, true});
  }
  return lines;
}

std::optional<std::string> Misfit(const ClosingLine& line) {
  std::string_view text = line.text;
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() > kDrawnCharacters) {
    return "it is " + std::to_string(text.size()) +
           " characters long before its trailing blanks; " + "only " +
           std::to_string(kDrawnCharacters) + " are drawn";
  }
  int pen = line.x;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    const int width = GlyphWidth(CharToGlyph(c));
    if (c != ' ' && width == 0) {
      std::string what = "character " + std::to_string(k + 1);
      if (line.may_show) what += std::string(" '") + c + "'";
      return what + " has no glyph in the picture font";
    }
    if (width > 0 && pen + width > kLastColumn) {
      return "character " + std::to_string(k + 1) + " would end at column " +
             std::to_string(pen + width) + ", past column " + std::to_string(kLastColumn);
    }
    pen += width + kGap;
  }
  return std::nullopt;
}

}  // namespace closing
