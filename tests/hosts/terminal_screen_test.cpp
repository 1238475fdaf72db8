// The text screen as terminal cells: the colour arithmetic of each terminal depth, the cells of a
// VGA screen (blink, palette registers, DAC fades), and the CP437 characters a terminal shows.

#include "hosts/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "pc/cp437.h"

namespace pc {
namespace {

TEST(TerminalColours, NearestOfThe256Colours) {
  struct Row {
    Rgb8 colour;
    int expected;
  };
  const Row rows[] = {
      // The VGA's 16 text colours at power-on.
      {{0, 0, 0}, 16},
      {{0, 0, 170}, 19},
      {{0, 170, 0}, 34},
      {{0, 170, 170}, 37},
      {{170, 0, 0}, 124},
      {{170, 0, 170}, 127},
      {{170, 85, 0}, 130},
      {{170, 170, 170}, 248},
      {{85, 85, 85}, 240},
      {{85, 85, 255}, 63},
      {{85, 255, 85}, 83},
      {{85, 255, 255}, 87},
      {{255, 85, 85}, 203},
      {{255, 85, 255}, 207},
      {{255, 255, 85}, 227},
      {{255, 255, 255}, 231},
      // Greys between the cube's levels go to the ramp; the ramp's own ends.
      {{8, 8, 8}, 232},
      {{238, 238, 238}, 255},
      {{128, 128, 128}, 244},
      // A dark, half-faded colour: the cube's nearest level on each side.
      {{85, 0, 0}, 52},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.colour.red) << "," << int(row.colour.green) << ","
                                    << int(row.colour.blue));
    EXPECT_EQ(Nearest256(row.colour), row.expected);
  }
}

TEST(TerminalColours, TheSixteenColoursAsAnsiNumbers) {
  // VGA colour v (blue bit 0, red bit 2) at its power-on RGB is ANSI colour n (red bit 0).
  struct Row {
    Rgb8 colour;
    int expected;
  };
  const Row rows[] = {
      {{0, 0, 0}, 0},
      {{0, 0, 170}, 4},
      {{0, 170, 0}, 2},
      {{0, 170, 170}, 6},
      {{170, 0, 0}, 1},
      {{170, 0, 170}, 5},
      {{170, 85, 0}, 3},
      {{170, 170, 170}, 7},
      {{85, 85, 85}, 8},
      {{85, 85, 255}, 12},
      {{85, 255, 85}, 10},
      {{85, 255, 255}, 14},
      {{255, 85, 85}, 9},
      {{255, 85, 255}, 13},
      {{255, 255, 85}, 11},
      {{255, 255, 255}, 15},
      // Colours between them go to the nearest: a dim white to light grey, near-black to black.
      {{200, 200, 200}, 7},
      {{20, 10, 10}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << int(row.colour.red) << "," << int(row.colour.green) << ","
                                    << int(row.colour.blue));
    EXPECT_EQ(NearestAnsi16(row.colour), row.expected);
  }
}

TEST(TerminalColours, DirectColourNumbersAndDepths) {
  // Numbers below 8 would be the terminal's own first colours: they go out with green 1.
  EXPECT_EQ(DirectColour({0, 0, 0}), 0x000100u);
  EXPECT_EQ(DirectColour({0, 0, 4}), 0x000104u);
  EXPECT_EQ(DirectColour({0, 0, 8}), 0x000008u);
  EXPECT_EQ(DirectColour({170, 85, 0}), 0xAA5500u);
  EXPECT_EQ(DirectColour({255, 255, 255}), 0xFFFFFFu);

  EXPECT_EQ(DepthForColours(0), ColourDepth::kMono);
  EXPECT_EQ(DepthForColours(2), ColourDepth::kMono);
  EXPECT_EQ(DepthForColours(8), ColourDepth::k8);
  EXPECT_EQ(DepthForColours(16), ColourDepth::k16);
  EXPECT_EQ(DepthForColours(88), ColourDepth::k16);
  EXPECT_EQ(DepthForColours(256), ColourDepth::k256);
  EXPECT_EQ(DepthForColours(0x1000000), ColourDepth::kDirect);

  struct Row {
    const char* term;
    const char* colorterm;
    const char* expected;
  };
  const Row rows[] = {
      {"xterm-256color", "truecolor", "xterm-direct"},
      {"tmux-256color", "24bit", "tmux-direct"},
      {"alacritty", "truecolor", "alacritty-direct"},
      {"xterm-256color", "", ""},
      {"xterm-256color", "yes", ""},
      {"xterm-direct", "truecolor", ""},
      {"xterm-direct256", "truecolor", ""},
      {"", "truecolor", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.term) + " with COLORTERM=" + row.colorterm);
    EXPECT_EQ(DirectColourTerminal(row.term, row.colorterm), row.expected);
  }
}

void Put(Vga& vga, int column, int row, std::uint8_t character, std::uint8_t attribute) {
  auto cells = vga.visible_text();
  cells[(row * 80 + column) * 2] = character;
  cells[(row * 80 + column) * 2 + 1] = attribute;
}

const TerminalCell& At(const std::vector<TerminalCell>& cells, int column, int row) {
  return cells[static_cast<std::size_t>(row) * 80 + column];
}

TEST(ComposeTerminalCells, ColoursGoThroughThePaletteRegistersAndTheDac) {
  Vga vga;
  Put(vga, 0, 0, 'A', 0x1E);  // yellow on blue
  Put(vga, 1, 0, 0xB0, 0x04);
  Put(vga, 2, 0, 0x00, 0x06);  // brown: palette register 6 names DAC entry 0x14
  std::vector<TerminalCell> cells;
  ComposeTerminalCells(vga, ColourDepth::kDirect, cells);
  ASSERT_EQ(cells.size(), 25u * 80u);
  EXPECT_EQ(At(cells, 0, 0).glyph, U'A');
  EXPECT_EQ(At(cells, 0, 0).foreground, 0xFFFF55u);
  EXPECT_EQ(At(cells, 0, 0).background, 0x0000AAu);
  EXPECT_EQ(At(cells, 1, 0).glyph, U'\u2591');
  EXPECT_EQ(At(cells, 1, 0).foreground, 0xAA0000u);
  EXPECT_EQ(At(cells, 2, 0).glyph, U' ');
  EXPECT_EQ(At(cells, 2, 0).foreground, 0xAA5500u);
  EXPECT_EQ(At(cells, 79, 24).background, DirectColour({0, 0, 0}));

  // A palette register pointed elsewhere: blue shows in DAC entry 0x3F, white.
  vga.attribute().set_palette(1, 0x3F);
  ComposeTerminalCells(vga, ColourDepth::kDirect, cells);
  EXPECT_EQ(At(cells, 0, 0).background, 0xFFFFFFu);

  // A fade of the DAC entry that red shows in reaches the terminal; so does the 256-colour form.
  vga.dac().WriteWriteIndex(0x04);
  for (std::uint8_t v : {std::uint8_t{21}, std::uint8_t{0}, std::uint8_t{0}})
    vga.dac().WriteData(v);
  ComposeTerminalCells(vga, ColourDepth::kDirect, cells);
  EXPECT_EQ(At(cells, 1, 0).foreground, 0x550000u);
  ComposeTerminalCells(vga, ColourDepth::k256, cells);
  EXPECT_EQ(At(cells, 1, 0).foreground, 52u);
}

TEST(ComposeTerminalCells, BitSevenBlinksOrBrightensTheBackground) {
  Vga vga;
  Put(vga, 0, 0, 'B', 0x9C);  // bright red on blue, bit 7 set
  std::vector<TerminalCell> cells;
  ComposeTerminalCells(vga, ColourDepth::k16, cells);
  EXPECT_TRUE(At(cells, 0, 0).is_blinking);
  EXPECT_EQ(At(cells, 0, 0).foreground, 9u);
  EXPECT_EQ(At(cells, 0, 0).background, 4u);
  EXPECT_FALSE(At(cells, 1, 0).is_blinking);

  // Attribute mode control without its blink bit: bit 7 makes the background bright blue.
  vga.attribute().ResetFlipFlop();
  vga.attribute().WritePort(0x10);
  vga.attribute().WritePort(0x04);
  ComposeTerminalCells(vga, ColourDepth::k16, cells);
  EXPECT_FALSE(At(cells, 0, 0).is_blinking);
  EXPECT_EQ(At(cells, 0, 0).background, 12u);
}

TEST(ComposeTerminalCells, EightColoursShowBrightForegroundsBoldAndMonoReversesLightBackgrounds) {
  Vga vga;
  Put(vga, 0, 0, 'x', 0x0E);  // yellow on black
  Put(vga, 1, 0, 'y', 0xE1);  // blue on yellow, blinking
  Put(vga, 2, 0, 'z', 0x70);  // black on light grey
  std::vector<TerminalCell> cells;
  ComposeTerminalCells(vga, ColourDepth::k8, cells);
  EXPECT_EQ(At(cells, 0, 0).foreground, 3u);
  EXPECT_TRUE(At(cells, 0, 0).is_bold);
  EXPECT_EQ(At(cells, 1, 0).foreground, 4u);
  EXPECT_EQ(At(cells, 1, 0).background, 3u);  // brown, the VGA's background without bit 3
  EXPECT_FALSE(At(cells, 1, 0).is_bold);
  EXPECT_TRUE(At(cells, 1, 0).is_blinking);

  ComposeTerminalCells(vga, ColourDepth::kMono, cells);
  EXPECT_FALSE(At(cells, 0, 0).is_reversed);
  EXPECT_TRUE(At(cells, 1, 0).is_reversed);
  EXPECT_TRUE(At(cells, 2, 0).is_reversed);
  EXPECT_FALSE(At(cells, 2, 0).is_bold);
}

TEST(ComposeTerminalCells, FiftyRowsAndTheShownPage) {
  Vga vga;
  vga.Load8x8Font();
  ASSERT_EQ(vga.text_rows(), 50);
  Put(vga, 79, 49, 0xDB, 0x07);
  std::vector<TerminalCell> cells;
  ComposeTerminalCells(vga, ColourDepth::k256, cells);
  ASSERT_EQ(cells.size(), 50u * 80u);
  EXPECT_EQ(At(cells, 79, 49).glyph, U'\u2588');
}

// What the terminal shows for the codes a Unicode table most often gets wrong: the glyphs a VGA
// draws for the control range and 0x7F, and the blanks 0x00, 0x20 and 0xFF.
TEST(TerminalGlyphs, ControlRangeAndTheEnds) {
  const std::u32string control_glyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  ASSERT_EQ(control_glyphs.size(), 32u);
  for (int code = 0; code < 32; ++code) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(code)), control_glyphs[code]);
  }
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'⌂');
  EXPECT_EQ(Cp437ToUnicode(0x20), U' ');
  EXPECT_EQ(Cp437ToUnicode(0xFF), U'\u00A0');
  EXPECT_EQ(Cp437ToUnicode(0xFE), U'■');
  EXPECT_EQ(Cp437ToUnicode(0xB0), U'░');
}

// Every code must take exactly one terminal cell, or the rest of its row would shift.
TEST(TerminalGlyphs, EveryCodeIsOneCellWide) {
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code)))), 1);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace pc
