// qor_fontconv: makes the text fonts' tables in pc/fonts; the build does not run it.
//
//   qor_fontconv convert ROWS TABLE.txt FONT.psf.gz...
//       fills the table's glyphs from console fonts ROWS rows high, each code from the first
//       font that has the Unicode character code page 437 shows for it (pc/cp437.h). The
//       table's headers stay: its file is read first, and its character names are kept.
//   qor_fontconv correct ROWS TABLE.txt VGA.png
//       sets every glyph whose dots differ from the VGA's to the VGA's, read from the picture of
//       the chart of all 256 codes (tools/fontcheck/chart.h) that a peer renderer made with the
//       VGA's font, and says which it changed.
//
// Both rewrite the table's header comment, saying where the glyphs came from.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/frame.h"
#include "tools/fontcheck/chart.h"
#include "tools/fontconv/psf.h"
#include "tools/fonttable/font_table.h"

namespace {

using fonttable::Table;

int Usage() {
  std::cerr << "usage: qor_fontconv convert 16|8 TABLE.txt FONT.psf.gz...\n"
               "       qor_fontconv correct 16|8 TABLE.txt VGA.png\n";
  return 2;
}

int Fail(const std::string& message) {
  std::cerr << "qor_fontconv: " << message << "\n";
  return 1;
}

std::string Hex(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

std::string BaseName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

// The first line of the provenance part of the header comment.
constexpr const char* kProvenanceStart = "Where the dots come from:";

std::vector<std::string> Intro(int height) {
  std::string size = height == 16 ? "8x16" : "8x8";
  std::string mode = height == 16 ? "80x25" : "80x50";
  return {
      "qor " + size + " text font: the 256 glyphs of code page 437 for the " + mode +
          " text mode, as",
      "the VGA's character generator shows them.",
      "",
      "Each glyph is a header \"0xHH U+XXXX NAME\" (its code, the Unicode character it shows and",
      "that character's name) and " + std::to_string(height) +
          " rows of 8 dots, '#' a dot and '.' none; the leftmost is bit 7",
      "of the row's byte. qor_fonttable turns this table into C++ when the kit is built.",
      "The VGA shows a ninth dot right of the eight: for 0xC0-0xDF it repeats the eighth, so",
      "that lines and blocks join the next cell, and for every other code it is blank.",
      "",
      "The licences of the fonts these glyphs come from are in LICENSE-font.txt beside this file.",
      "",
  };
}

// The header comment: the intro, always as Intro gives it, then the provenance.
void SetProvenance(Table& table, const std::vector<std::string>& provenance) {
  table.comments = Intro(table.height);
  table.comments.insert(table.comments.end(), provenance.begin(), provenance.end());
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

// Codes as lines of sixteen, for the header and the tool's report.
std::vector<std::string> CodeLines(const std::vector<int>& codes, const std::string& indent) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (i % 16 == 0) lines.push_back(indent);
    if (i % 16 != 0) lines.back() += ' ';
    lines.back() += Hex(codes[i]);
  }
  return lines;
}

int Convert(int height, const std::string& table_path, const std::vector<std::string>& fonts) {
  Table table;
  std::string error;
  if (!ReadTable(table_path, height, table, error)) return Fail(error);
  std::vector<fontconv::PsfFont> loaded(fonts.size());
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (!fontconv::LoadPsf(fonts[i], loaded[i], error)) return Fail(error);
    if (loaded[i].height != height) {
      return Fail(fonts[i] + ": the font is " + std::to_string(loaded[i].height) +
                  " rows high, not " + std::to_string(height));
    }
  }
  std::vector<int> missing;
  std::vector<int> taken(fonts.size(), 0);  // glyphs taken from each font
  for (int code = 0; code < 256; ++code) {
    fonttable::Glyph& glyph = table.glyphs[static_cast<std::size_t>(code)];
    glyph.rows.assign(static_cast<std::size_t>(height), 0);
    if (!fontcheck::HasDots(code)) continue;
    char32_t c = pc::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    if (glyph.code_point != c) {
      char text[64];
      std::snprintf(text, sizeof text, "the header of %s names U+%04X; code page 437 has U+%04X",
                    Hex(code).c_str(), glyph.code_point, static_cast<unsigned>(c));
      return Fail(table_path + ": " + text);
    }
    bool found = false;
    for (std::size_t i = 0; i < loaded.size() && !found; ++i) {
      auto at = loaded[i].glyphs.find(c);
      if (at == loaded[i].glyphs.end()) continue;
      glyph.rows = at->second;
      ++taken[i];
      found = true;
    }
    if (!found) missing.push_back(code);
  }
  std::vector<std::string> provenance = {
      std::string(kProvenanceStart) + " converted by tools/fontconv (qor_fontconv convert) from",
      "these console fonts, in this order, each code through the Unicode character code page 437",
      "shows for it (pc/cp437), from the first that has it; 0x00, 0x20 and 0xFF are blank.",
  };
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (taken[i] == 0) continue;
    provenance.push_back("  " + BaseName(fonts[i]) + ": " + std::to_string(taken[i]) + " glyphs");
  }
  if (!missing.empty()) {
    provenance.emplace_back("None of them has the character of these codes, left blank:");
    for (const std::string& line : CodeLines(missing, "  ")) provenance.push_back(line);
  }
  SetProvenance(table, provenance);
  if (!WriteTable(table_path, table, error)) return Fail(error);
  std::cout << table_path << ": " << (256 - 3 - missing.size()) << " glyphs converted";
  if (!missing.empty()) std::cout << ", " << missing.size() << " found in none of the fonts";
  std::cout << "\n";
  return 0;
}

constexpr const char* kCorrectionStart = "Then every glyph";

// The codes an earlier correction listed in the header comment: the codes on the lines after
// the one that starts the correction note.
std::set<int> CorrectedBefore(const std::vector<std::string>& comments) {
  std::set<int> codes;
  bool in_note = false;
  for (const std::string& line : comments) {
    if (line.rfind(kCorrectionStart, 0) == 0) in_note = true;
    if (!in_note || line.rfind("  0x", 0) != 0) continue;
    std::istringstream words(line);
    std::string word;
    while (words >> word) codes.insert(std::stoi(word, nullptr, 16));
  }
  return codes;
}

int Correct(int height, const std::string& table_path, const std::string& picture_path) {
  Table table;
  fontcheck::Picture picture;
  std::string error;
  if (!ReadTable(table_path, height, table, error)) return Fail(error);
  if (!fontcheck::ReadPicture(picture_path, picture, error)) return Fail(error);
  if (!fontcheck::FitsChart(picture, height)) {
    return Fail(picture_path + ": not a chart in a font " + std::to_string(height) + " rows high");
  }
  // The ninth dot is drawn by the frame composer, not held in the font: a picture whose ninth
  // dots are not the composer's would not be the VGA's, and is not used.
  std::vector<int> ninth;
  for (int code = 0; code < 256; ++code) {
    bool repeats = pc::IsLineGraphicsCharacter(static_cast<std::uint8_t>(code));
    for (std::uint16_t row : fontcheck::CellDots(picture, code, height)) {
      if (static_cast<bool>(row & 1) != (repeats && (row & 2))) {
        ninth.push_back(code);
        break;
      }
    }
  }
  if (!ninth.empty()) {
    std::cout << "the picture's ninth dot differs from the frame composer's rule for:\n";
    for (const std::string& line : CodeLines(ninth, "  ")) std::cout << line << "\n";
    return 1;
  }
  std::vector<int> corrected;
  for (int code = 0; code < 256; ++code) {
    std::vector<std::uint8_t> rows;
    for (std::uint16_t row : fontcheck::CellDots(picture, code, height)) {
      rows.push_back(static_cast<std::uint8_t>(row >> 1));
    }
    fonttable::Glyph& glyph = table.glyphs[static_cast<std::size_t>(code)];
    if (glyph.rows != rows) {
      glyph.rows = rows;
      corrected.push_back(code);
    }
  }
  std::cout << table_path << ": " << corrected.size() << " glyphs corrected\n";
  for (const std::string& line : CodeLines(corrected, "  ")) std::cout << line << "\n";
  if (corrected.empty()) return 0;

  // The provenance as it was up to any earlier correction note, then one note listing the codes
  // corrected now and before.
  std::set<int> listed = CorrectedBefore(table.comments);
  listed.insert(corrected.begin(), corrected.end());
  std::vector<std::string> provenance;
  for (const std::string& line : table.comments) {
    if (line.rfind(kCorrectionStart, 0) == 0) break;
    if (line.rfind(kProvenanceStart, 0) == 0 || !provenance.empty()) provenance.push_back(line);
  }
  provenance.push_back(std::string(kCorrectionStart) +
                       " whose dots differed from the VGA's was set to the VGA's dots");
  provenance.emplace_back(
      "(qor_fontconv correct), read from a picture of all 256 codes rendered by the ansilove");
  provenance.emplace_back(
      "renderer with its VGA font; tools/fontcheck compares the font with it. Corrected:");
  for (const std::string& line : CodeLines({listed.begin(), listed.end()}, "  ")) {
    provenance.push_back(line);
  }
  SetProvenance(table, provenance);
  if (!WriteTable(table_path, table, error)) return Fail(error);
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
  if (args.size() >= 4 && args[0] == "convert" && Rows(args[1])) {
    return Convert(Rows(args[1]), args[2], std::vector<std::string>(args.begin() + 3, args.end()));
  }
  if (args.size() == 4 && args[0] == "correct" && Rows(args[1])) {
    return Correct(Rows(args[1]), args[2], args[3]);
  }
  return Usage();
}
