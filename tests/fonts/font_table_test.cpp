// Reading font tables: a well-formed table reads back as written, and each kind of malformed table
// is refused with the line of the fault, by the reader and by qor_fonttable in the build.

#include "tools/fonttable/font_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/files.h"
#include "tests/support/scratch.h"

namespace {

// Builds a small, regular font table as text, damages it one line at a time, and checks what the
// parser and the command-line converter make of each result. GoodTable supplies the sound text,
// HeaderLine says where a glyph's header falls in it, and WithLine swaps or drops a single line,
// so expected line numbers can be computed rather than counted by hand. The parser tests call
// ParseTable in process; the converter tests write the table to a scratch directory, run the tool
// through the shell and read back its files. The layout GoodTable writes and the formula in
// HeaderLine must change together.
constexpr int kHeight = 2;

// A table of 2-row glyphs: glyph c is rows c and ~c, under a header on line 3 + 3 * c.
std::string GoodTable() {
  std::string text = "; a small font\n;\n";
  for (int code = 0; code < 256; ++code) {
    char header[40];
    std::snprintf(header, sizeof header, "0x%02X U+%04X CHARACTER %d\n", code, 0x2500 + code, code);
    text += header;
    // The mask keeps the complement to one byte. Code 0x41 gives the rows 0x41 and 0xBE, drawn as
    // `.#.....#` and `#.#####.` because the highest bit is the leftmost dot.
    for (unsigned bits : {static_cast<unsigned>(code), ~static_cast<unsigned>(code) & 0xFF}) {
      for (int x = 0; x < 8; ++x) text += (bits & (0x80u >> x)) ? '#' : '.';
      text += '\n';
    }
  }
  return text;
}

int HeaderLine(int code) {
  return 3 + 3 * code;
}

// Replaces line `number` (1-based) of `text`; an empty replacement removes the line.
std::string WithLine(const std::string& text, int number, const std::string& replacement) {
  // Numbers refer to the lines of the text passed in, so nested calls that remove several lines
  // must work from the highest number down. A replacement may itself hold newlines and so turn one
  // line into several.
  std::istringstream in(text);
  std::string out, line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n != number) {
      out += line + "\n";
    } else if (!replacement.empty()) {
      out += replacement + "\n";
    }
  }
  return out;
}

TEST(FontTable, ReadsEveryGlyphAndWritesTheSameTextBack) {
  fonttable::ParseResult parsed = fonttable::ParseTable(GoodTable(), kHeight);
  // Must be an ASSERT, since the table is dereferenced next.
  ASSERT_TRUE(parsed.table) << parsed.line << ": " << parsed.message;
  const fonttable::Table& table = *parsed.table;
  for (int code = 0; code < 256; ++code) {
    const fonttable::Glyph& glyph = table.glyphs[static_cast<std::size_t>(code)];
    ASSERT_EQ(glyph.rows.size(), 2u);
    EXPECT_EQ(glyph.rows[0], code);
    EXPECT_EQ(glyph.rows[1], static_cast<std::uint8_t>(~code));
    EXPECT_EQ(glyph.code_point, static_cast<std::uint32_t>(0x2500 + code));
    EXPECT_EQ(glyph.name, "CHARACTER " + std::to_string(code));
  }
  // Comments come back without the semicolon and the space after it; the bare `;` line is kept as
  // an empty string.
  EXPECT_EQ(table.comments, (std::vector<std::string>{"a small font", ""}));

  fonttable::ParseResult again = fonttable::ParseTable(fonttable::FormatTable(table), kHeight);
  ASSERT_TRUE(again.table) << again.line << ": " << again.message;
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(again.table->glyphs[static_cast<std::size_t>(code)].rows,
              table.glyphs[static_cast<std::size_t>(code)].rows);
  }
}

TEST(FontTable, SkipsBlankLinesCommentsAndTrailingSpace) {
  std::string text = WithLine(GoodTable(), HeaderLine(0x41) + 1, "........  \r");
  text = WithLine(text, HeaderLine(0x42), "\n; between glyphs\n0x42 U+2542 CHARACTER 66");
  EXPECT_TRUE(fonttable::ParseTable(text, kHeight).table);
}

TEST(FontTable, RefusesAMalformedTableNamingTheLine) {
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* message;
  };
  std::string good = GoodTable();
  int a = HeaderLine(0x41);
  const Case cases[] = {
      {"short row", WithLine(good, a + 1, "#######"), a + 1,
       "glyph 0x41: row has 7 characters, expected 8"},
      {"long row", WithLine(good, a + 2, "#########"), a + 2,
       "glyph 0x41: row has 9 characters, expected 8"},
      {"bad character", WithLine(good, a + 1, "..x....."), a + 1,
       "glyph 0x41: bad character 'x' in column 3 (rows hold '#' and '.' only)"},
      {"missing glyph", WithLine(WithLine(WithLine(good, a + 2, ""), a + 1, ""), a, ""), a,
       "expected glyph 0x41, found 0x42 (glyphs go in code order, each once)"},
      {"glyph twice", WithLine(good, a + 3, "0x41 U+2541 CHARACTER 65"), a + 3,
       "expected glyph 0x42, found 0x41 (glyphs go in code order, each once)"},
      {"missing row", WithLine(good, a + 2, ""), a + 2, "glyph 0x41 has 1 rows, expected 2"},
      {"extra row", WithLine(good, a + 2, "........\n........"), a + 3,
       "glyph 0x41 has more than 2 rows"},
      {"lower-case code", WithLine(good, HeaderLine(0xAB), "0xab U+25AB CHARACTER 171"),
       HeaderLine(0xAB),
       "bad glyph header '0xab U+25AB CHARACTER 171' (expected '0xHH U+XXXX NAME', hex digits "
       "in upper case)"},
      {"no Unicode field", WithLine(good, a, "0x41 LATIN CAPITAL LETTER A"), a,
       "glyph 0x41: bad Unicode field (expected U+ and 4 to 6 upper-case hex digits)"},
      {"no name", WithLine(good, a, "0x41 U+2541"), a,
       "glyph 0x41: the header has no character name"},
      {"row before any glyph", "; comment\n........\n" + good, 2,
       "a row before the first glyph header (expected '0x00 U+XXXX NAME')"},
      {"cut short", good.substr(0, good.find("0xFF U+")), HeaderLine(0xFF),
       "missing glyph 0xFF: the table ends after glyph 0xFE"},
      {"last glyph cut short", good.substr(0, good.size() - 9), HeaderLine(0xFF) + 2,
       "glyph 0xFF has 1 rows, expected 2"},
      {"empty", "", 1, "missing glyph 0x00: the table ends after no glyph"},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a failure, with `what` telling
  // them apart.
  for (const Case& c : cases) {
    fonttable::ParseResult parsed = fonttable::ParseTable(c.text, kHeight);
    EXPECT_FALSE(parsed.table) << c.what;
    EXPECT_EQ(parsed.line, c.line) << c.what;
    EXPECT_EQ(parsed.message, c.message) << c.what;
  }
}

using qor_test::ReadFile;

// The converter the build runs stops with the file and line, so the build fails loudly.
TEST(FontTable, ConverterFailsTheBuildOnAMalformedTable) {
  // A directory of its own: the suite may run beside another run of itself.
  const qor_test::ScratchDirectory scratch("fonttable");
  const std::string dir = scratch.path().string() + "/";
  std::string table = dir + "qor_bad_font.txt";
  std::string source = dir + "qor_bad_font.cpp";
  std::string errors = dir + "qor_bad_font.err";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the converter opens it.
  std::ofstream(table) << WithLine(GoodTable(), HeaderLine(0x41) + 1, "..x.....");
  std::remove(source.c_str());

  std::string command = std::string(QOR_FONTTABLE) + " " + source +
                        " --height 2 --function pc::Font8x2 --include pc/fonts/fonts.h " + table +
                        " 2> " + errors;
  int status = std::system(command.c_str());
  EXPECT_NE(status, 0);
  EXPECT_EQ(ReadFile(errors), table + ":" + std::to_string(HeaderLine(0x41) + 1) +
                                  ": glyph 0x41: bad character 'x' in column 3 (rows hold '#' and "
                                  "'.' only)\n");
  EXPECT_FALSE(std::ifstream(source).good()) << "no source is left for the build to compile";
}

TEST(FontTable, ConverterWritesTheGlyphBytesOfAGoodTable) {
  const qor_test::ScratchDirectory scratch("fonttable");
  const std::string dir = scratch.path().string() + "/";
  std::string table = dir + "qor_good_font.txt";
  std::string source = dir + "qor_good_font.cpp";
  std::ofstream(table) << GoodTable();
  std::string command = std::string(QOR_FONTTABLE) + " " + source +
                        " --height 2 --function pc::Font8x2 --include pc/fonts/fonts.h " + table;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string text = ReadFile(source);
  // The array size comes from `--height 2`, and the namespace checked below from the `pc::` in the
  // function's name.
  EXPECT_NE(text.find("const std::array<std::uint8_t, 256 * 2>& Font8x2() { return kGlyphs; }"),
            std::string::npos);
  EXPECT_NE(text.find("namespace pc {"), std::string::npos);
  EXPECT_NE(text.find("// 0x41 U+2541 CHARACTER 65\n    0x41, 0xBE,\n"), std::string::npos);
}

}  // namespace
