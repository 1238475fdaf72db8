// The frame composer: VGA state to the picture a user sees.
#include "pc/frame.h"

#include <gtest/gtest.h>

#include <array>

#include "pc/fonts/fonts.h"

namespace pc {
namespace {

using Colour = std::array<std::uint8_t, 3>;

Colour PixelAt(const Image& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

Colour DacColour(const Vga& vga, int entry) {
  const Rgb6& e = vga.dac().entry(entry);
  return {Scale6To8(e.red), Scale6To8(e.green), Scale6To8(e.blue)};
}

void PutCell(Vga& vga, int column, int row, std::uint8_t ch, std::uint8_t attr) {
  std::uint8_t* cell = &vga.text_memory()[(row * 80 + column) * 2];
  cell[0] = ch;
  cell[1] = attr;
}

TEST(Frame, Mode13ShowsEachPixelInItsDacColour) {
  Vga vga;
  vga.SetMode(0x13);
  vga.Out(0x3C8, 200);
  for (int v : {63, 32, 1}) vga.Out(0x3C9, static_cast<std::uint8_t>(v));
  vga.frame_buffer()[5 * 320 + 7] = 200;
  Image image = ComposeFrame(vga, 0);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  EXPECT_EQ(PixelAt(image, 7, 5), (Colour{255, 130, 4}));
  EXPECT_EQ(PixelAt(image, 8, 5), (Colour{0, 0, 0}));
}

TEST(Frame, TheNinthDotRepeatsTheEighthForC0ToDFOnlyOverAll256Codes) {
  Vga vga;
  vga.SetCursorShape(0x20, 0);  // no cursor in the way
  for (int code = 0; code < 256; ++code)
    PutCell(vga, code % 80, code / 80, static_cast<std::uint8_t>(code), 0x1E);
  Image image = ComposeFrame(vga, 0);
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 400);
  const Colour fg = DacColour(vga, vga.attribute().dac_index(0xE));
  const Colour bg = DacColour(vga, vga.attribute().dac_index(0x1));
  for (int code = 0; code < 256; ++code) {
    int x0 = (code % 80) * 9, y0 = (code / 80) * 16;
    bool repeats = code >= 0xC0 && code <= 0xDF;
    for (int line = 0; line < 16; ++line) {
      std::uint8_t bits = Font8x16()[code * 16 + line];
      for (int dot = 0; dot < 8; ++dot) {
        ASSERT_EQ(PixelAt(image, x0 + dot, y0 + line), (bits & (0x80 >> dot)) ? fg : bg)
            << "code " << code << " line " << line << " dot " << dot;
      }
      Colour ninth = repeats && (bits & 1) ? fg : bg;
      ASSERT_EQ(PixelAt(image, x0 + 8, y0 + line), ninth) << "code " << code << " line " << line;
    }
  }
}

TEST(Frame, TextColoursGoThroughThePaletteRegistersAndTheDac) {
  Vga vga;
  vga.SetCursorShape(0x20, 0);
  PutCell(vga, 0, 0, 0xDB, 0x06);  // brown: palette register 6 holds DAC entry 0x14
  EXPECT_EQ(PixelAt(ComposeFrame(vga, 0), 0, 0), DacColour(vga, 0x14));
  vga.Out(0x3C8, 0x14);
  for (int i = 0; i < 3; ++i) vga.Out(0x3C9, 0);  // a fade reaching black
  EXPECT_EQ(PixelAt(ComposeFrame(vga, 0), 0, 0), (Colour{0, 0, 0}));
}

TEST(Frame, BlinkingCharactersAndTheCursorFollowTheFrameCount) {
  Vga vga;
  PutCell(vga, 5, 0, 0xDB, 0x8F);  // a blinking full block, white on black
  vga.SetCursorPosition(0, 10, 0);
  PutCell(vga, 10, 0, ' ', 0x0F);
  const Colour white = DacColour(vga, vga.attribute().dac_index(15));
  const Colour black{0, 0, 0};
  // The mode set's cursor covers the last lines of the cell.
  int cursor_line = vga.crtc().cursor_end;
  struct Case {
    std::uint64_t frame;
    bool glyph_on, cursor_on;
  };
  for (Case c :
       {Case{0, true, true}, Case{8, true, false}, Case{16, false, true}, Case{24, false, false}}) {
    Image image = ComposeFrame(vga, c.frame);
    EXPECT_EQ(PixelAt(image, 5 * 9 + 2, 3), c.glyph_on ? white : black) << c.frame;
    EXPECT_EQ(PixelAt(image, 10 * 9 + 2, cursor_line), c.cursor_on ? white : black) << c.frame;
    EXPECT_EQ(PixelAt(image, 10 * 9 + 2, 3), black) << c.frame;  // above the cursor's lines
  }
  vga.SetCursorShape(0x09, 0x00);  // start below end: no cursor
  EXPECT_EQ(PixelAt(ComposeFrame(vga, 0), 10 * 9 + 2, cursor_line), black);
}

TEST(Frame, FiftyRowsUseTheEightLineFont) {
  Vga vga;
  vga.Load8x8Font();
  vga.SetCursorShape(0x20, 0);
  PutCell(vga, 0, 49, 'A', 0x07);
  Image image = ComposeFrame(vga, 0);
  ASSERT_EQ(image.height, 400);
  const Colour grey = DacColour(vga, 7);
  for (int line = 0; line < 8; ++line) {
    std::uint8_t bits = Font8x8()['A' * 8 + line];
    for (int dot = 0; dot < 8; ++dot) {
      EXPECT_EQ(PixelAt(image, dot, 49 * 8 + line),
                (bits & (0x80 >> dot)) ? grey : (Colour{0, 0, 0}));
    }
  }
}

// The rule every picture of a text screen colours its cells by.
TEST(CellColours, FromTheAttributeByteWithBlinkingOnAndOff) {
  struct Case {
    std::uint8_t attribute;
    bool blink_enabled;
    CellColours expected;
  };
  const Case cases[] = {
      {0x07, true, {7, 0, false}},   {0x1F, true, {15, 1, false}}, {0x9F, true, {15, 1, true}},
      {0x9F, false, {15, 9, false}}, {0xF0, true, {0, 7, true}},   {0xF0, false, {0, 15, false}},
      {0x70, false, {0, 7, false}},  {0x8E, true, {14, 0, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellColoursOf(c.attribute, c.blink_enabled), c.expected)
        << std::hex << int{c.attribute} << " blink " << c.blink_enabled;
  }
}

}  // namespace
}  // namespace pc
