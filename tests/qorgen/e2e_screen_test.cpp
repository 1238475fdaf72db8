// Screens of the real qorgen, read back from the capture's snapshots (the 64,000 bytes of the
// frame buffer, then the 768 DAC bytes): typed and erased glyphs, the closing screen's
// underlines, the menu cursor.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "e2e_run.h"
#include "qorgen_closing_settings.h"

namespace qorgen_e2e {
namespace {

std::vector<int> Row(const std::string& snapshot, int y, int from, int to) {
  std::vector<int> row;
  for (int x = from; x <= to; ++x) row.push_back(Pixel(snapshot, x, y));
  return row;
}

bool BoxIsBlank(const std::string& snapshot, int x0, int x1, int y0, int y1) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (Pixel(snapshot, x, y) != 0) return false;
    }
  }
  return true;
}

// Top rows (row 1) and eighth rows of glyphs as the font strip draws them.
const std::vector<int> kATop = {0, 79, 79, 79, 79, 0};
const std::vector<int> kARow8 = {67, 67, 0, 0, 67, 67};
const std::vector<int> kBTop = {79, 79, 79, 79, 79, 0};
const std::vector<int> kCTop = {0, 79, 79, 79, 79, 0};
const std::vector<int> kCRow8 = {67, 67, 0, 0, 0, 65};

// The alias field: label at (1, 1), answer typed from x = 100, so the first glyph's box is
// columns 102 to 107 on rows 2 to 10.
TEST(FieldScreen, TypedGlyphsAndBackspace) {
  Application app;
  app.personal = {"ab{Backspace}c"};
  RunResult run = RunQorgen(app.Keys());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Keys: 1 Enter (menu), 2 a, 3 b, 4 Backspace, 5 c, 6 Enter.
  const std::string typed = run.SnapshotBeforeKey(4);
  EXPECT_EQ(Row(typed, 2, 102, 107), kATop);
  EXPECT_EQ(Row(typed, 9, 102, 107), kARow8);
  EXPECT_EQ(Row(typed, 2, 110, 115), kBTop);
  EXPECT_TRUE(BoxIsBlank(typed, 101, 101, 1, 11));  // the field's own column stays blank
  EXPECT_TRUE(BoxIsBlank(typed, 108, 109, 1, 11));  // two blank columns between glyphs
  EXPECT_TRUE(BoxIsBlank(typed, 102, 115, 1, 1));   // nor its own row

  // Backspace blanks B's box, columns 110 to 115, and nothing of A.
  const std::string erased = run.SnapshotBeforeKey(5);
  EXPECT_TRUE(BoxIsBlank(erased, 108, 140, 1, 11));
  EXPECT_EQ(Row(erased, 2, 102, 107), kATop);
  EXPECT_EQ(Row(erased, 9, 102, 107), kARow8);

  // The pen went back exactly: C stands where B stood.
  const std::string retyped = run.SnapshotBeforeKey(6);
  EXPECT_EQ(Row(retyped, 2, 110, 115), kCTop);
  EXPECT_EQ(Row(retyped, 9, 110, 115), kCRow8);
  EXPECT_TRUE(BoxIsBlank(retyped, 116, 140, 1, 11));

  EXPECT_NE(run.Files().at(0).second.find("Alias - AC\r\n"), std::string::npos);
}

TEST(FieldScreen, SpaceAndBackspaceMoveThePenBySix) {
  Application app;
  app.personal = {"a {Backspace}b"};
  RunResult run = RunQorgen(app.Keys());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Keys: 1 Enter, 2 a, 3 space, 4 Backspace, 5 b, 6 Enter.
  const std::string typed = run.SnapshotBeforeKey(6);
  EXPECT_EQ(Row(typed, 2, 110, 115), kBTop);
  EXPECT_TRUE(BoxIsBlank(typed, 116, 140, 1, 11));
  EXPECT_NE(run.Files().at(0).second.find("Alias - AB\r\n"), std::string::npos);
}

// Glyph widths of the font strip's capture, for the password's underline.
int Width(char c) {
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  switch (c) {
    case 'E':
    case 'F':
    case 'L':
    case '?':
    case ',':
    case '.':
      return 5;
    case 'I':
    case '!':
      return 2;
    case 'K':
    case 'M':
    case 'N':
    case '4':
      return 7;
    case 'W':
      return 8;
    case '1':
      return 3;
    case '-':
      return 4;
    case ' ':
      return 0;
    default:
      return 6;
  }
}

TEST(ClosingScreenPicture, UnderlinesSpanLoginAndPassword) {
  RunResult run = RunQorgen(Application().Keys());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string closing = run.SnapshotAtLastKeyTest();
  ASSERT_EQ(closing.size(), 64000u + 768u);

  // "vantrelis" (v a n t r e l i s) from column 123 to 187.
  const int login_end = 187;
  // The password from column 164, its glyphs 2 columns apart.
  int password_end = 0;
  for (int pen = 163; char c : closing::kUploadPassword) {
    if (Width(c) > 0) password_end = pen + Width(c);
    pen += Width(c) + 2;
  }

  for (int y = 100; y <= 117; ++y) {
    if (y >= 106 && y <= 114) continue;  // the password line's glyph boxes
    SCOPED_TRACE(y);
    for (int x = 0; x < 320; ++x) {
      const bool login = y == 101 && x >= 123 && x <= login_end;
      const bool password = y == 116 && x >= 164 && x <= password_end;
      ASSERT_EQ(Pixel(closing, x, y), (login || password) ? 79 : 0) << "x = " << x;
    }
  }
  // Index 79 shows: the closing screen has faded in to the text colours.
  EXPECT_EQ(closing.substr(64000 + 3 * 79, 3), std::string("\x0a\x3e\x3d", 3));
}

// The closing screen is the same for every category but for the file-name line at y = 30.
TEST(ClosingScreenPicture, OnlyTheFileNameLineDiffers) {
  Application ansi;
  Application music;
  music.menu = "{Down}{Down}{Enter}";
  music.category_fields = 7;
  const std::string a = RunQorgen(ansi.Keys()).SnapshotAtLastKeyTest();
  const std::string m = RunQorgen(music.Keys()).SnapshotAtLastKeyTest();
  ASSERT_EQ(a.size(), 64000u + 768u);
  ASSERT_EQ(m.size(), a.size());
  bool band_differs = false;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (y >= 31 && y <= 39) {
        band_differs = band_differs || Pixel(a, x, y) != Pixel(m, x, y);
      } else {
        ASSERT_EQ(Pixel(a, x, y), Pixel(m, x, y)) << x << ", " << y;
      }
    }
  }
  EXPECT_TRUE(band_differs);
  EXPECT_EQ(a.substr(64000), m.substr(64000));
}

// The cursor is the dash at x = 100; its one coloured row is row 5 of its box.
TEST(MenuPicture, CursorErasedToBlack) {
  RunResult run = RunQorgen("{Down}{Esc}");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Keys: 1 and 2 the Down arrow (0, then 80), 3 Esc.
  const std::string before = run.SnapshotBeforeKey(1);
  EXPECT_EQ(Row(before, 120, 100, 105), (std::vector<int>{0, 79, 79, 79, 79, 0}));
  EXPECT_TRUE(BoxIsBlank(before, 101, 104, 131, 139));
  const std::string moved = run.SnapshotBeforeKey(3);
  EXPECT_TRUE(BoxIsBlank(moved, 101, 104, 116, 124));
  EXPECT_EQ(Row(moved, 135, 100, 105), (std::vector<int>{0, 79, 79, 79, 79, 0}));
  // The entries stay where they are.
  EXPECT_EQ(Row(moved, 116, 122, 128), Row(before, 116, 122, 128));
}

// The five entries stand where the menu table puts them, each first glyph from column x + 1.
TEST(MenuPicture, EntriesAtTheirPlaces) {
  RunResult run = RunQorgen("{Esc}");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string menu = run.SnapshotBeforeKey(1);
  struct Entry {
    int x, y, last_column;
  } entries[] = {
      {122, 115, 122 + 6 + 2 + 7 + 2 + 6 + 2 + 2},                  // ANSI
      {125, 130, 125 + 6 + 2 + 6 + 2 + 6},                          // VGA
      {119, 145, 119 + 7 + 2 + 6 + 2 + 6 + 2 + 2 + 2 + 6},          // MUSIC
      {115, 160, 115 + 6 + 2 + 6 + 2 + 6 + 2 + 2 + 2 + 7 + 2 + 6},  // CODING
      {125, 175, 125 + 5 + 2 + 6 + 2 + 2 + 2 + 6},                  // EXIT
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.y);
    auto ink = [&](int x) { return !BoxIsBlank(menu, x, x, e.y + 1, e.y + 9); };
    EXPECT_FALSE(ink(e.x));
    EXPECT_TRUE(ink(e.x + 1));
    EXPECT_TRUE(ink(e.last_column));
    EXPECT_FALSE(ink(e.last_column + 1));
    EXPECT_TRUE(BoxIsBlank(menu, e.x - 10, e.last_column + 10, e.y, e.y));
    EXPECT_TRUE(BoxIsBlank(menu, e.x - 10, e.last_column + 10, e.y + 10, e.y + 10));
  }
}

}  // namespace
}  // namespace qorgen_e2e
