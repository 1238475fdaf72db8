// Reader of screen text. Format, line by line (a CR before the LF is allowed):
//   # ...             a comment; empty lines are skipped as well
//   = k XX ...        legend: attribute key k (one printable ASCII character other than '|')
//                     stands for the attribute byte XX (two hex digits); the rest is a note
//   NN |...80...|     row NN (two digits, rows in order from 01): its 80 characters
//      |...80...|     directly below, three blanks and the row's 80 attribute keys
// The bars keep trailing blanks visible and safe from editors that trim lines.
#include "tools/screenconv/screen_text.h"

#include <array>
#include <cstdio>
#include <optional>

#include "tools/screenconv/cp437.h"

namespace screenconv {

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::optional<int> HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::string Describe(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (c < 0x20) return code;
  return std::string(code) + " '" + EncodeUtf8(c) + "'";
}

bool IsLegend(std::string_view line) {
  return line.size() >= 2 && line[0] == '=' && line[1] == ' ';
}
bool IsRowText(std::string_view line) {
  return line.size() >= 4 && IsDigit(line[0]) && IsDigit(line[1]) && line[2] == ' ' &&
         line[3] == '|';
}
bool IsRowKeys(std::string_view line) {
  return line.substr(0, 4) == "   |";
}
bool IsSkipped(std::string_view line) {
  return line.empty() || line[0] == '#';
}

// The key table: for each ASCII key the attribute it stands for, if the legend defines it.
using Legend = std::array<std::optional<std::uint8_t>, 128>;

void ReadLegendEntry(std::string_view line, int number, Legend& legend) {
  // "= k XX" and optionally blanks and a note.
  const bool shaped =
      line.size() >= 6 && line[3] == ' ' && (line.size() == 6 || line[6] == ' ' || line[6] == '\t');
  const auto high = shaped ? HexValue(line[4]) : std::nullopt;
  const auto low = shaped ? HexValue(line[5]) : std::nullopt;
  if (!high || !low) {
    throw ScreenTextError(number, "a legend entry reads '= key XX', e.g. '= r 04'");
  }
  const char key = line[2];
  if (key <= ' ' || key > '~' || key == '|') {
    throw ScreenTextError(number,
                          "an attribute key is one printable ASCII character other "
                          "than blank and '|'");
  }
  auto& slot = legend[static_cast<unsigned char>(key)];
  if (slot)
    throw ScreenTextError(number, std::string("attribute key '") + key + "' is defined twice");
  slot = static_cast<std::uint8_t>(*high * 16 + *low);
}

// The 80 cells between the bars of a row line, whose first bar stands in its fourth byte.
std::u32string FramedCells(std::string_view line, int number, int row) {
  const auto chars = DecodeUtf8(line.substr(4));
  if (!chars) throw ScreenTextError(number, "the line is not valid UTF-8");
  const std::string name = "row " + std::to_string(row);
  if (chars->empty() || chars->back() != U'|') {
    throw ScreenTextError(number, name + " must end with '|'");
  }
  const auto cells = chars->substr(0, chars->size() - 1);
  if (cells.size() != kScreenColumns) {
    throw ScreenTextError(number, name + " has " + std::to_string(cells.size()) + " cells, " +
                                      std::to_string(kScreenColumns) + " expected");
  }
  return cells;
}

}  // namespace

std::vector<std::uint8_t> ParseScreenText(std::string_view text, int rows) {
  const auto lines = SplitLines(text);

  Legend legend;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsLegend(lines[i])) ReadLegendEntry(lines[i], static_cast<int>(i + 1), legend);
  }

  std::vector<std::uint8_t> screen;
  screen.reserve(static_cast<std::size_t>(rows) * kScreenColumns * 2);
  int row = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto line = lines[i];
    const int number = static_cast<int>(i + 1);
    if (IsSkipped(line) || IsLegend(line)) continue;
    if (IsRowKeys(line)) {
      throw ScreenTextError(number, "an attribute line must follow the text line of its row");
    }
    if (!IsRowText(line)) {
      throw ScreenTextError(number, "not a comment, a legend entry or a screen row");
    }
    const int found = (line[0] - '0') * 10 + (line[1] - '0');
    if (row == rows) {
      throw ScreenTextError(number, "row " + std::to_string(found) +
                                        " is one too many, the screen has " + std::to_string(rows) +
                                        " rows");
    }
    ++row;
    if (found != row) {
      throw ScreenTextError(number, "row " + std::to_string(row) + " expected here, found row " +
                                        std::to_string(found));
    }
    const auto chars = FramedCells(line, number, row);

    if (i + 1 >= lines.size() || !IsRowKeys(lines[i + 1])) {
      throw ScreenTextError(number + 1, "row " + std::to_string(row) +
                                            " needs its attribute line here, '   |' and 80 keys");
    }
    ++i;
    const auto keys = FramedCells(lines[i], number + 1, row);

    for (int col = 0; col < kScreenColumns; ++col) {
      const auto code = Cp437FromUnicode(chars[col]);
      if (!code) {
        throw ScreenTextError(number, Describe(chars[col]) + " in column " +
                                          std::to_string(col + 1) + " has no CP437 code");
      }
      const char32_t key = keys[col];
      const auto attribute = key < 128 ? legend[key] : std::nullopt;
      if (!attribute) {
        throw ScreenTextError(number + 1, "attribute key " + Describe(key) + " in column " +
                                              std::to_string(col + 1) + " is not in the legend");
      }
      screen.push_back(*code);
      screen.push_back(*attribute);
    }
  }
  if (row < rows) {
    throw ScreenTextError(static_cast<int>(lines.size()),
                          "the text ends after row " + std::to_string(row) + ", " +
                              std::to_string(rows) + " rows expected");
  }
  return screen;
}

}  // namespace screenconv
