// qor_fontconv: made the text fonts' tables in pc/fonts once; it is not run at build time.
//
//   qor_fontconv convert FONT.pcf.gz OUT.txt   the 8x16 table from an 8x16 PCF font in ISO 10646
//                                              (the font named in pc/fonts/LICENSE-font.txt)
//   qor_fontconv scale IN16.txt OUT8.txt       a first 8x8 table from the 8x16 one, to be
//                                              finished by hand
//   qor_fontconv rule TABLE.txt ROWS           redraws 0xB0-0xDF of a table by rule, in place,
//                                              keeping every other glyph
//   qor_fontconv sheet TABLE.txt ROWS OUT.png  a picture of the table and of sample text
//
// Glyphs 0x00 and 0xFF are blank, 0xB0-0xDF drawn by rule (box.h), the rest taken from the font
// through the CP437 to Unicode map (cp437.h).

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fontconv/box.h"
#include "tools/fontconv/cp437.h"
#include "tools/fontconv/pcf.h"
#include "tools/fontconv/scale.h"
#include "tools/fontconv/sheet.h"
#include "tools/fonttable/font_table.h"

namespace {

using fonttable::Table;

int Usage() {
  std::cerr << "usage: qor_fontconv convert FONT.pcf.gz OUT.txt\n"
               "       qor_fontconv scale IN16.txt OUT8.txt\n"
               "       qor_fontconv rule TABLE.txt ROWS\n"
               "       qor_fontconv sheet TABLE.txt ROWS OUT.png\n";
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "qor_fontconv: " << message << "\n";
  return 1;
}

std::vector<std::string> Intro(int height) {
  std::string size = height == 16 ? "8x16" : "8x8";
  std::string mode = height == 16 ? "80x25" : "80x50";
  return {
      "qor " + size + " text font: the 256 glyphs of code page 437 for the " + mode + " text mode.",
      "",
      "Each glyph is a header \"0xHH U+XXXX NAME\" (its code, the Unicode character it shows and",
      "that character's name) and " + std::to_string(height) +
          " rows of 8 dots, '#' a dot and '.' none; the leftmost is bit 7",
      "of the row's byte. qor_fonttable turns this table into C++ when the kit is built.",
      "",
      "This font is a Modified Version of a font under the SIL Open Font License 1.1 and is under",
      "that licence; see LICENSE-font.txt beside this file.",
  };
}

std::vector<std::string> ConvertedProvenance() {
  return {
      "Glyphs 0x01-0xAF and 0xE0-0xFE were converted from that font by tools/fontconv",
      "(qor_fontconv convert), each code through the Unicode character CP437 shows for it, the",
      "control range 0x01-0x1F and 0x7F included. 0x00 and 0xFF are blank.",
  };
}

std::vector<std::string> ScaledProvenance() {
  return {
      "A first version made from the qor 8x16 text font by tools/fontconv (qor_fontconv scale),",
      "which keeps 8 of the 16 rows zone by zone, to be redrawn by hand. 0x00 and 0xFF are blank.",
  };
}

// The header comment: what the table is, where its glyphs came from, and the rule of 0xB0-0xDF.
std::vector<std::string> Header(int height, const std::vector<std::string>& provenance) {
  std::vector<std::string> lines = Intro(height);
  lines.emplace_back("");
  lines.insert(lines.end(), provenance.begin(), provenance.end());
  lines.emplace_back("");
  std::vector<std::string> rule = fontconv::DescribeRule(height);
  lines.insert(lines.end(), rule.begin(), rule.end());
  return lines;
}

Table EmptyTable(int height) {
  Table table;
  table.height = height;
  for (int code = 0; code < 256; ++code) {
    fonttable::Glyph& glyph = table.glyphs[static_cast<std::size_t>(code)];
    glyph.code_point = fontconv::Cp437()[static_cast<std::size_t>(code)].code_point;
    glyph.name = fontconv::Cp437()[static_cast<std::size_t>(code)].name;
    glyph.rows.assign(static_cast<std::size_t>(height), 0);
  }
  return table;
}

void ApplyRule(Table& table) {
  for (int code = 0; code < 256; ++code) {
    if (fontconv::IsRuleDrawn(code)) {
      table.glyphs[static_cast<std::size_t>(code)].rows = fontconv::DrawByRule(code, table.height);
    }
  }
}

bool ReadTable(const std::string& path, int height, Table& table, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  fonttable::ParseResult parsed = fonttable::ParseTable(text.str(), height);
  if (!parsed.table) {
    error = path + ":" + std::to_string(parsed.line) + ": " + parsed.message;
    return false;
  }
  table = std::move(*parsed.table);
  return true;
}

bool WriteTable(const std::string& path, const Table& table, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << fonttable::FormatTable(table);
  out.close();
  if (!out) error = path + ": cannot be written";
  return static_cast<bool>(out);
}

int Convert(const std::string& font_path, const std::string& out_path) {
  fontconv::PcfFont font;
  std::string error;
  if (!fontconv::LoadPcf(font_path, font, error)) return Fail(error);
  constexpr int kHeight = 16;
  if (font.ascent + font.descent != kHeight) {
    return Fail(font_path + ": the font is " + std::to_string(font.ascent + font.descent) +
                " rows high, not 16");
  }
  Table table = EmptyTable(kHeight);
  table.comments = Header(kHeight, ConvertedProvenance());
  for (int code = 1; code < 0xFF; ++code) {
    if (fontconv::IsRuleDrawn(code)) continue;
    fonttable::Glyph& glyph = table.glyphs[static_cast<std::size_t>(code)];
    auto found = font.glyphs.find(glyph.code_point);
    char where[48];
    std::snprintf(where, sizeof where, "glyph 0x%02X (U+%04X)", code, glyph.code_point);
    if (found == font.glyphs.end()) return Fail(std::string(where) + " is not in the font");
    const fontconv::PcfGlyph& g = found->second;
    int top = font.ascent - g.ascent;
    if (g.left < 0 || g.left + g.width > 8 || top < 0 || top + g.height > kHeight) {
      return Fail(std::string(where) + " does not fit the 8x16 cell");
    }
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        if (g.dots[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
          glyph.rows[static_cast<std::size_t>(top + y)] |=
              static_cast<std::uint8_t>(0x80 >> (g.left + x));
        }
      }
    }
  }
  ApplyRule(table);
  if (!WriteTable(out_path, table, error)) return Fail(error);
  return 0;
}

int Scale(const std::string& in_path, const std::string& out_path) {
  Table big;
  std::string error;
  if (!ReadTable(in_path, 16, big, error)) return Fail(error);
  Table table = EmptyTable(8);
  table.comments = Header(8, ScaledProvenance());
  for (int code = 1; code < 0xFF; ++code) {
    table.glyphs[static_cast<std::size_t>(code)].rows =
        fontconv::ScaleTo8Rows(big.glyphs[static_cast<std::size_t>(code)].rows);
  }
  ApplyRule(table);
  if (!WriteTable(out_path, table, error)) return Fail(error);
  return 0;
}

// Redraws 0xB0-0xDF and the rule's part of the header; the comment lines before it stay as written.
int Rule(const std::string& path, int height) {
  Table table;
  std::string error;
  if (!ReadTable(path, height, table, error)) return Fail(error);
  std::vector<std::string> rule = fontconv::DescribeRule(height);
  std::vector<std::string> kept;
  for (const std::string& line : table.comments) {
    if (line == rule.front()) break;
    kept.push_back(line);
  }
  kept.insert(kept.end(), rule.begin(), rule.end());
  table.comments = std::move(kept);
  ApplyRule(table);
  if (!WriteTable(path, table, error)) return Fail(error);
  return 0;
}

int Sheet(const std::string& path, int height, const std::string& png_path) {
  Table table;
  std::string error;
  if (!ReadTable(path, height, table, error) || !fontconv::WriteSheet(table, png_path, error)) {
    return Fail(error);
  }
  return 0;
}

int Rows(const std::string& text) {
  if (text == "8") return 8;
  if (text == "16") return 16;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "convert") return Convert(args[1], args[2]);
  if (args.size() == 3 && args[0] == "scale") return Scale(args[1], args[2]);
  if (args.size() == 3 && args[0] == "rule" && Rows(args[2])) return Rule(args[1], Rows(args[2]));
  if (args.size() == 4 && args[0] == "sheet" && Rows(args[2])) {
    return Sheet(args[1], Rows(args[2]), args[3]);
  }
  return Usage();
}
