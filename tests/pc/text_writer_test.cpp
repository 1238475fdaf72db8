// Text output into screen memory within the 80x25 window.
#include "pc/text_writer.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

char CharAt(const Vga& vga, int column, int row) {
  return static_cast<char>(vga.text_memory()[((row - 1) * 80 + column - 1) * 2]);
}
int AttrAt(const Vga& vga, int column, int row) {
  return vga.text_memory()[((row - 1) * 80 + column - 1) * 2 + 1];
}

TEST(TextWriter, WritesAtTheCursorInTheCurrentAttributeAndActsOnControls) {
  Vga vga;
  TextWriter text(vga);
  text.attribute = 0x1E;
  text.MoveCursor(5, 3);
  text.Write("ab\bc\rd\ne\a");
  EXPECT_EQ(CharAt(vga, 1, 3), 'd');
  EXPECT_EQ(CharAt(vga, 5, 3), 'a');
  EXPECT_EQ(CharAt(vga, 6, 3), 'c');  // backspace went back over b
  EXPECT_EQ(CharAt(vga, 2, 4), 'e');  // line feed keeps the column
  EXPECT_EQ(AttrAt(vga, 5, 3), 0x1E);
  EXPECT_EQ(text.cursor_column(), 3);
  EXPECT_EQ(text.cursor_row(), 4);
}

TEST(TextWriter, WrapsAfterColumn80AndScrollsRowsOneTo25) {
  Vga vga;
  TextWriter text(vga);
  text.MoveCursor(1, 1);
  text.Write("top");
  text.MoveCursor(80, 25);
  text.attribute = 0x40;
  text.Write("XY");
  EXPECT_EQ(CharAt(vga, 80, 24), 'X');
  EXPECT_EQ(CharAt(vga, 1, 25), 'Y');
  EXPECT_EQ(AttrAt(vga, 40, 25), 0x40);  // the new row in the current attribute
  EXPECT_NE(CharAt(vga, 1, 1), 't');
}

TEST(TextWriter, BelowRow25ALineFeedScrollsTheWindowAndLandsOnRow25) {
  Vga vga;
  vga.SetMode(3);
  vga.Load8x8Font();  // 50 rows
  TextWriter text(vga);
  vga.SetCursorPosition(0, 10, 39);  // row 40, where a long file left it
  text.Write("p\n");
  EXPECT_EQ(CharAt(vga, 11, 40), 'p');
  EXPECT_EQ(text.cursor_row(), 25);
  EXPECT_EQ(text.cursor_column(), 12);
  text.MoveCursor(30, 30);  // outside the window: ignored
  EXPECT_EQ(text.cursor_row(), 25);
}

TEST(TextWriter, ClearWindowBlanksRowsOneTo25Only) {
  Vga vga;
  vga.Load8x8Font();
  TextWriter text(vga);
  vga.text_memory()[(30 * 80) * 2] = 'k';
  text.attribute = 0x17;
  text.Write("junk");
  text.ClearWindow();
  EXPECT_EQ(CharAt(vga, 1, 1), ' ');
  EXPECT_EQ(AttrAt(vga, 80, 25), 0x17);
  EXPECT_EQ(CharAt(vga, 1, 31), 'k');
  EXPECT_EQ(text.cursor_row(), 1);
}

}  // namespace
}  // namespace pc
