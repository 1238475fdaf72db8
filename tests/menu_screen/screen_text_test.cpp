// The screen-text reader behind qor_screenconv: code page 437 against Unicode, a well-formed
// screen text read into screen bytes, and each kind of malformed input rejected with the line
// that shows it.
#include "tools/screenconv/screen_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/files.h"
#include "tests/support/scratch.h"
#include "tools/screenconv/cp437.h"

namespace screenconv {
namespace {

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
  for (int code = 0; code < 256; ++code) {
    const auto back = Cp437FromUnicode(UnicodeFromCp437(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
}

TEST(Cp437, GlyphsOfTheArtCharacters) {
  const struct {
    std::uint8_t code;
    char32_t glyph;
  } cases[] = {{0x01, U'☺'}, {0x1A, U'→'}, {0x20, U' '}, {0x41, U'A'}, {0x7F, U'⌂'},
               {0x80, U'Ç'}, {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'}, {0xC4, U'─'},
               {0xDB, U'█'}, {0xDC, U'▄'}, {0xDD, U'▌'}, {0xDE, U'▐'}, {0xDF, U'▀'},
               {0xE1, U'ß'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'}};
  for (const auto& c : cases) {
    EXPECT_EQ(UnicodeFromCp437(c.code), c.glyph) << int{c.code};
  }
  EXPECT_FALSE(Cp437FromUnicode(U'€').has_value());
  EXPECT_FALSE(Cp437FromUnicode(U'\t').has_value());
}

// A well-formed text of two rows: line 6 and 7 are row 1, line 8 and 9 row 2.
std::string Row(char32_t fill) {
  std::string s;
  for (int i = 0; i < 80; ++i) s += EncodeUtf8(fill);
  return s;
}
std::string Keys(char key) {
  return std::string(80, key);
}

std::string TwoRows(const std::string& row1 = "01 |" + Row(U'░') + "|",
                    const std::string& keys1 = "   |" + Keys('a') + "|",
                    const std::string& row2 = "02 |" + Row(U'█') + "|",
                    const std::string& keys2 = "   |" + Keys('b') + "|") {
  return "# a test screen\n"
         "= a 4C  bright red on red\n"
         "= b 07\n"
         "\n"
         "# rows\n" +
         row1 + "\n" + keys1 + "\n" + row2 + "\n" + keys2 + "\n";
}

TEST(ScreenText, ReadsCharactersAndAttributesInScreenOrder) {
  auto text = TwoRows("01 |A" + Row(U'▀').substr(3) + "|");
  const auto screen = ParseScreenText(text, 2);
  ASSERT_EQ(screen.size(), 320u);
  EXPECT_EQ(screen[0], 'A');
  EXPECT_EQ(screen[1], 0x4C);
  EXPECT_EQ(screen[2], 0xDF);
  EXPECT_EQ(screen[159], 0x4C);
  EXPECT_EQ(screen[160], 0xDB);
  EXPECT_EQ(screen[161], 0x07);
  EXPECT_EQ(screen[319], 0x07);
}

TEST(ScreenText, AcceptsCrLfLinesAndBarsInsideTheRow) {
  std::string text = TwoRows("01 |" + std::string(80, '|') + "|");
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const auto screen = ParseScreenText(crlf, 2);
  EXPECT_EQ(screen[0], '|');
  EXPECT_EQ(screen[158], '|');
}

TEST(ScreenText, RejectsMalformedInputNamingTheLine) {
  const std::string good1 = "01 |" + Row(U'░') + "|";
  const std::string keys1 = "   |" + Keys('a') + "|";
  const std::string good2 = "02 |" + Row(U'█') + "|";
  const std::string keys2 = "   |" + Keys('b') + "|";
  const struct {
    const char* what;
    std::string text;
    int line;
    const char* message;
  } cases[] = {
      {"row too narrow", TwoRows("01 |" + Row(U'░').substr(3) + "|"), 6, "row 1 has 79 cells"},
      {"row too wide", TwoRows(good1, keys1, "02 |" + Row(U'█') + "x|"), 8, "row 2 has 81 cells"},
      {"keys too narrow", TwoRows(good1, "   |" + Keys('a').substr(1) + "|"), 7,
       "row 1 has 79 cells"},
      {"no closing bar", TwoRows(good1, keys1, "02 |" + Row(U'█')), 8, "must end with '|'"},
      {"unknown key", TwoRows(good1, keys1, good2, "   |" + Keys('b').substr(1) + "z|"), 9,
       "attribute key U+007A 'z' in column 80 is not in the legend"},
      {"no CP437 code", TwoRows("01 |€" + Row(U'░').substr(3) + "|"), 6,
       "U+20AC '€' in column 1 has no CP437 code"},
      {"tab character", TwoRows("01 |\t" + Row(U'░').substr(3) + "|"), 6,
       "U+0009 in column 1 has no CP437 code"},
      {"bad UTF-8", TwoRows("01 |\xC3" + Row(U'░').substr(3) + "|"), 6, "not valid UTF-8"},
      {"keys line missing", TwoRows(good1, good2, keys2, ""), 7, "row 1 needs its attribute line"},
      {"keys line alone", TwoRows(good1, keys1, keys2, good2), 8,
       "an attribute line must follow the text line"},
      {"rows out of order", TwoRows(good1, keys1, "03" + good2.substr(2), keys2), 8,
       "row 2 expected here, found row 3"},
      {"rows missing", TwoRows(good1, keys1, "", ""), 9, "ends after row 1, 2 rows expected"},
      {"row too many", TwoRows() + "03 |" + Row(U' ') + "|\n" + keys2 + "\n", 10,
       "row 3 is one too many"},
      {"stray text", TwoRows(good1, keys1, "hello", ""), 8, "not a comment, a legend entry"},
      {"legend without hex", "= a 4\n" + TwoRows().substr(TwoRows().find('\n') + 1), 1,
       "a legend entry reads '= key XX'"},
      {"legend key twice", "= a 04\n" + TwoRows(), 3, "attribute key 'a' is defined twice"},
      {"legend key blank", "=   04\n" + TwoRows(), 1, "one printable ASCII character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParseScreenText(c.text, 2);
      ADD_FAILURE() << "accepted";
    } catch (const ScreenTextError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

using qor_test::ReadFile;

// The converter itself: a fault stops it with "file:line: message" and no source is written.
TEST(ScreenConv, StopsOnAFaultWithFileAndLineAndWritesNothing) {
  // A directory of its own: the suite may run beside another run of itself.
  const qor_test::ScratchDirectory scratch("screenconv");
  const std::string dir = scratch.path().string() + "/";
  const std::string input = dir + "bad_screen.txt", output = dir + "bad_screen.cpp",
                    log = dir + "bad_screen.log";
  std::remove(output.c_str());
  { std::ofstream(input, std::ios::binary) << "= a 07\n01 |" << std::string(79, ' ') << "|\n"; }
  const std::string command =
      std::string(QOR_SCREENCONV) + " " + output + " S h.h " + input + " 2> " + log;
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(log), input + ":2: row 1 has 79 cells, 80 expected\n");
  EXPECT_FALSE(std::ifstream(output).good());
}

}  // namespace
}  // namespace screenconv
