// The text screen handed back to the shell, and the CP437 mapping it is written with.

#include "hosts/common/screen_echo.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>
#include <vector>

#include "pc/cp437.h"

namespace pc {
namespace {

// The C library's own conversion of one CP437 byte, as UTF-32 and as UTF-8.
class LibraryCp437 {
 public:
  // iconv_open takes the target encoding first and the source second, so both descriptors read
  // CP437. Naming the byte order in UTF-32LE keeps a byte order mark out of the output, which
  // Unicode() relies on when it expects exactly four bytes.
  LibraryCp437() {
    to_utf32_ = iconv_open("UTF-32LE", "CP437");
    to_utf8_ = iconv_open("UTF-8", "CP437");
  }
  ~LibraryCp437() {
    // A failed iconv_open gives -1 cast to iconv_t, not null, so each descriptor is compared with
    // that before it is closed.
    if (to_utf32_ != reinterpret_cast<iconv_t>(-1)) iconv_close(to_utf32_);
    if (to_utf8_ != reinterpret_cast<iconv_t>(-1)) iconv_close(to_utf8_);
  }
  bool is_available() const {
    return to_utf32_ != reinterpret_cast<iconv_t>(-1) && to_utf8_ != reinterpret_cast<iconv_t>(-1);
  }
  std::string Convert(iconv_t cd, std::uint8_t code) const {
    char in = static_cast<char>(code);
    // Eight bytes hold one character in either target: four in UTF-32, at most four in UTF-8.
    char out[8] = {};
    char* in_p = &in;
    char* out_p = out;
    std::size_t in_left = 1, out_left = sizeof out;
    // The call with null buffers puts the descriptor back in its initial state, so one code's
    // conversion cannot affect the next.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A code the library cannot convert gives an empty string. Otherwise out_left is the room
    // still unused, and the difference is the length written.
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1)) return {};
    return std::string(out, sizeof out - out_left);
  }
  char32_t Unicode(std::uint8_t code) const {
    std::string b = Convert(to_utf32_, code);
    // 0xFFFFFFFF lies beyond the last Unicode code point, 0x10FFFF, so a failed conversion cannot
    // pass for a real character.
    if (b.size() != 4) return 0xFFFFFFFF;
    // The low byte comes first: E9 00 00 00 becomes 0x00E9. Going through uint8_t keeps a negative
    // char from spreading its sign over the higher bits.
    return static_cast<char32_t>(
        static_cast<std::uint8_t>(b[0]) | static_cast<std::uint8_t>(b[1]) << 8 |
        static_cast<std::uint8_t>(b[2]) << 16 | static_cast<std::uint8_t>(b[3]) << 24);
  }
  std::string Utf8(std::uint8_t code) const { return Convert(to_utf8_, code); }

 private:
  iconv_t to_utf32_;
  iconv_t to_utf8_;
};

TEST(Cp437, AllCodesAgreeWithTheCLibraryAndMapBackToThemselves) {
  LibraryCp437 library;
  if (!library.is_available()) GTEST_SKIP() << "the C library has no CP437 conversion";
  std::set<char32_t> seen;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    const auto c = static_cast<std::uint8_t>(code);
    const char32_t u = Cp437ToUnicode(c);
    std::string utf8;
    AppendUtf8(utf8, u);
    if (code >= 0x20 && code != 0x7F) {
      // The printable codes, as the library knows them (it gives the control range as controls).
      EXPECT_EQ(u, library.Unicode(c));
      EXPECT_EQ(utf8, library.Utf8(c));
    } else if (code != 0) {
      // The symbols a VGA draws for the control range: printable, outside ASCII.
      EXPECT_GE(u, 0x00A0u);
    }
    // Code 0 shows as a space, and the way back from a space must give 0x20. It is left out of
    // `seen` so that 0x20 can still enter its own space there.
    if (code == 0) {
      EXPECT_EQ(u, U' ');
      EXPECT_EQ(UnicodeToCp437(u), 0x20);
    } else {
      // insert reports false for a character already present. Two codes with one character would
      // leave the way back ambiguous.
      EXPECT_TRUE(seen.insert(u).second) << "shown twice";
      EXPECT_EQ(UnicodeToCp437(u), c);
    }
  }
  // The loop only asks the control range for distinct characters from 0xA0 up, so two of its codes
  // are pinned here by value.
  EXPECT_EQ(Cp437ToUnicode(0x01), 0x263Au);
  EXPECT_EQ(Cp437ToUnicode(0x7F), 0x2302u);
}

TEST(Cp437, Utf8OfEveryLength) {
  struct Row {
    char32_t c;
    std::string bytes;
  };
  // 0x07FF is the last code point that fits in two bytes; the rows after it need three and then
  // four.
  const Row rows[] = {{U'A', "A"},
                      {0x00E9, "\xC3\xA9"},
                      {0x07FF, "\xDF\xBF"},
                      {0x2554, "\xE2\x95\x94"},
                      {0xFFFD, "\xEF\xBF\xBD"},
                      {0x1F600, "\xF0\x9F\x98\x80"}};
  for (const Row& row : rows) {
    // The string starts non-empty to show that AppendUtf8 adds to it and does not overwrite.
    std::string out = "x";
    AppendUtf8(out, row.c);
    EXPECT_EQ(out, "x" + row.bytes);
  }
  // Characters without a CP437 code give nullopt, not a substitute.
  EXPECT_EQ(UnicodeToCp437(0x20AC), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(0x1F600), std::nullopt);
}

// An 80-column screen of `rows` rows holding `lines` from the top, attribute 0x07.
std::vector<std::uint8_t> Screen(const std::vector<std::string>& lines, int rows = 25) {
  // Each cell is two bytes, the character and then its attribute. `lines` must not hold more
  // entries than `rows`, as only the column is bounded below.
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(rows) * 80 * 2);
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x07;
  }
  for (std::size_t r = 0; r < lines.size(); ++r) {
    for (std::size_t c = 0; c < lines[r].size() && c < 80; ++c) {
      // Row 1, column 2 lands on byte (80 + 2) * 2 = 164.
      cells[(r * 80 + c) * 2] = static_cast<std::uint8_t>(lines[r][c]);
    }
  }
  return cells;
}

TEST(EchoTextScreen, RowsOneToTheCursorTrimmedAsUtf8) {
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    int cursor_row;
    std::string expected;
  };
  // Cursor rows count from 0, and a blank cursor row adds no line of its own. With the cursor at
  // 40 on 25 rows, row 24 counts as the cursor row and is dropped, so rows 2 to 23 give the 22
  // bare line ends.
  const Row rows[] = {
      {"the prompt, cursor on the blank row below", {"C:\\>qorgen"}, 1, "C:\\>qorgen\n"},
      {"the cursor on a row with text", {"one", "two"}, 1, "one\ntwo\n"},
      {"rows below the cursor stay behind", {"a", "b", "c"}, 1, "a\nb\n"},
      {"blank rows above the cursor are kept", {"top", "", "", "x"}, 3, "top\n\n\nx\n"},
      {"blank rows above a blank cursor row are kept", {"top", "", ""}, 2, "top\n\n"},
      {"trailing blanks trimmed, inner ones kept", {"a  b    "}, 0, "a  b\n"},
      {"NUL and 0xFF show blank", {std::string("a\0b\0\xFF", 5)}, 0, "a b\n"},
      {"box drawing and accented letters",
       {"\xC9\xCD\xBB \x82t\x82"},
       0,
       "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xC3\xA9t\xC3\xA9\n"},
      {"a credit line then the ^C", {"qorgen 1.0", "^C"}, 2, "qorgen 1.0\n^C\n"},
      {"an empty screen", {}, 0, ""},
      {"a cursor past the last row counts as on it",
       {"a", "b"},
       40,
       "a\nb\n" + std::string(22, '\n')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto cells = Screen(row.lines);
    EXPECT_EQ(EchoTextScreen(cells, 80, row.cursor_row), row.expected);
  }
  // The whole width, and a 50-row screen.
  std::string full(80, '#');
  auto tall = Screen({"", full}, 50);
  // Row 1 fills all 80 columns and must not gain a second line end. Rows 2 to 48 give 47 bare line
  // ends, and the blank cursor row 49 gives none.
  EXPECT_EQ(EchoTextScreen(tall, 80, 49), "\n" + full + "\n" + std::string(47, '\n'));
}

TEST(EchoConsoleLine, Cp437AsUtf8WithALineEnd) {
  EXPECT_EQ(EchoConsoleLine("^C"), "^C\n");
  EXPECT_EQ(EchoConsoleLine("Runtime error 203 at 0000:0000."),
            "Runtime error 203 at 0000:0000.\n");
  EXPECT_EQ(EchoConsoleLine("\xB0"), "\xE2\x96\x91\n");
}

}  // namespace
}  // namespace pc
