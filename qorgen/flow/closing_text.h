#pragma once
// The lines of the closing screen, three of them made from the build settings, and the test
// that each one fits its place: the build runs it over every line and stops on a misfit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace closing {

struct ClosingLine {
  std::int16_t x;
  std::int16_t y;
  std::string text;
  // What the line is made of, for a message; empty for a fixed text.
  std::string_view settings;
  // Whether the text may be shown in a message (not for the password's line).
  bool may_show = true;
};

// The login name of line 6 and where it stands in that line; where the password stands in its
// line. The underlines span them.
inline constexpr std::string_view kLoginName = "vantrelis";
inline constexpr std::size_t kLoginLine = 5;
inline constexpr std::size_t kLoginNameAt = 11;
inline constexpr std::size_t kPasswordLine = 6;
inline constexpr std::size_t kPasswordAt = 9;
std::size_t PasswordLength();

// The 11 lines of ShowClosingScreen in drawing order, the login line at kLoginLine and the
// password line at kPasswordLine.
std::vector<ClosingLine> ClosingLines();

// The file-name line at (61, 30) with the widest abbreviation, for each category.
std::vector<ClosingLine> WidestFileNameLines();

// Why `line` does not fit on the screen as PrintText draws it (more than 30 characters before
// its trailing blanks, a character without a glyph, or a glyph box past column 319), or nothing
// when it fits. Needs the captured GlyphFont.
std::optional<std::string> Misfit(const ClosingLine& line);

}  // namespace closing
