#pragma once
// The frame composer: the one place where VGA state becomes the picture a user sees. The
// window shows it, the capture writes it, PrintScreen saves it, so they can never disagree.
// It draws a picture's dots as colour numbers first (a text colour, or a DAC entry in mode
// 0x13), then gives each its colour; a writer of palette pictures takes the numbers as they are.
//
// The walk from VGA state to pixels:
//   mode 0x13  each of the 64,000 frame buffer bytes is a DAC entry; 320x200 pixels.
//   text mode  each cell of the shown page (CRTC start address) is a character and an attribute;
//              the character's glyph comes from the 8x16 font (25 rows) or the 8x8 font (50 rows)
//              and is drawn 9 dots wide, so 80 cells make 720 pixels and the rows make 400 lines.
//              The 9th dot is background, except for characters C0-DF when line graphics are on
//              (attribute controller), which repeat their 8th dot so box lines join.
//              Attribute bits 0-3 pick the foreground colour and bits 4-6 the background; bit 7
//              blinks the character when blinking is on (else it brightens the background). A
//              colour goes through the attribute controller's palette register to a DAC entry,
//              so fading the DAC fades the text.
//              The cursor is drawn over the cell at the CRTC cursor location, on the scan lines
//              of the CRTC cursor shape, in the cell's foreground colour.
//   blinking   the cursor toggles every 8 frames, blinking characters every 16, counted from the
//              machine's frame number, as the VGA counts vertical retraces.
//   colour     each 6-bit DAC component becomes v * 255 / 63, rounded.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/vga.h"

namespace pc {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, row after row

  bool operator==(const Image&) const = default;
};

// A colour as the screen shows it, each DAC component scaled to 8 bits.
struct Rgb8 {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb8&) const = default;
};

// The text colours (0-15) of a cell's attribute byte, and whether its character blinks: the
// foreground is bits 0-3, the background bits 4-6; bit 7 blinks the character when blinking is
// on, and is the background's bright bit when it is off. Every picture of a text screen (the
// frame, a terminal's cells) colours its cells by this rule.
struct CellColours {
  int foreground = 0;
  int background = 0;
  bool is_blinking = false;
  bool operator==(const CellColours&) const = default;
};
constexpr CellColours CellColoursOf(std::uint8_t attribute, bool is_blink_enabled) {
  return {attribute & 0x0F, (attribute >> 4) & (is_blink_enabled ? 0x07 : 0x0F),
          is_blink_enabled && (attribute & 0x80) != 0};
}

// The RGB colours the 16 text colours show in now: each through its palette register to a DAC
// entry, so a fade of the DAC fades them.
std::array<Rgb8, 16> TextColours(const Vga& vga);

// Whether the VGA repeats a character's 8th dot into the 9th when line graphics are on: the
// characters C0-DF, where box lines and blocks reach the right edge to join the next cell.
constexpr bool IsLineGraphicsCharacter(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

constexpr bool IsCursorBlinkOn(std::uint64_t frame) {
  return (frame / 8) % 2 == 0;
}
constexpr bool IsCharacterBlinkOn(std::uint64_t frame) {
  return (frame / 16) % 2 == 0;
}

// The same picture as a canvas takes it: one 32-bit word a pixel, its bytes red, green, blue and
// 255 (opaque) in memory order.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool operator==(const RgbaImage&) const = default;
};

// Composes the picture of `vga` at display frame `frame`.
Image ComposeFrame(const Vga& vga, std::uint64_t frame);
void ComposeFrame(const Vga& vga, std::uint64_t frame, Image& out);
void ComposeFrame(const Vga& vga, std::uint64_t frame, RgbaImage& out);

// A picture as colour numbers: one byte a dot, row after row, and the colour each number shows.
// A text screen's numbers are its 16 text colours, mode 0x13's its 256 DAC entries.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb8> palette;
  std::vector<std::uint8_t> dots;  // width * height numbers, each below palette.size()
};
void ComposeIndexed(const Vga& vga, std::uint64_t frame, IndexedImage& out);

// Text rows as `vga` draws them at display frame `frame`, without the cursor: rows of 80 cells
// (character and attribute bytes) in `cells`, wherever they come from (the screen, the text
// history), each drawn as TextCellHeight(vga) lines of kTextDotsPerLine text colours into `dots`.
constexpr int kTextCellWidth = 9;
constexpr int kTextDotsPerLine = Vga::kTextColumns * kTextCellWidth;
int TextCellHeight(const Vga& vga);
void ComposeTextRows(const Vga& vga, std::uint64_t frame, std::span<const std::uint8_t> cells,
                     std::uint8_t* dots);

}  // namespace pc
