#include "pc/frame.h"

#include <array>
#include <cstring>

#include "pc/fonts/fonts.h"

namespace pc {

namespace {

Rgb8 Scaled(const Rgb6& e) {
  return {Scale6To8(e.red), Scale6To8(e.green), Scale6To8(e.blue)};
}

// For each byte of a glyph line, its eight dots as eight bytes of 1 (on) or 0 (off), first dot
// first in memory: multiplied by a colour number below 256 it gives that number where the dots
// are on, with no carry between the bytes.
const std::array<std::uint64_t, 256> kGlyphLineSpread = [] {
  std::array<std::uint64_t, 256> table{};
  for (int bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, 8> dots{};
    for (int dot = 0; dot < 8; ++dot) dots[dot] = (bits & (0x80 >> dot)) != 0 ? 1 : 0;
    std::memcpy(&table[bits], dots.data(), dots.size());
  }
  return table;
}();

// What the dots of a text row depend on besides its cells.
struct TextLook {
  const std::uint8_t* font;
  int cell_height;
  bool is_blink_enabled;
  bool is_line_graphics_enabled;
  bool is_blink_on;
};

TextLook TextLookOf(const Vga& vga, std::uint64_t frame) {
  const int cell_height = TextCellHeight(vga);
  return {cell_height == 8 ? Font8x8().data() : Font8x16().data(), cell_height,
          vga.attribute().is_blink_enabled(), vga.attribute().is_line_graphics_enabled(),
          IsCharacterBlinkOn(frame)};
}

// Where the cursor is drawn on a row: its column (none: -1) and its scan lines.
struct RowCursor {
  int column = -1;
  int first_line = 0;
  int last_line = -1;
};

// One row of 80 cells as look.cell_height lines of kTextDotsPerLine text colours.
void ComposeTextRow(const TextLook& look, const std::uint8_t* cells, const RowCursor& cursor,
                    std::uint8_t* dots) {
  for (int column = 0; column < Vga::kTextColumns; ++column) {
    const std::uint8_t ch = cells[column * 2];
    const CellColours colours = CellColoursOf(cells[column * 2 + 1], look.is_blink_enabled);
    const bool hide_glyph = colours.is_blinking && !look.is_blink_on;
    const bool ninth_repeats = look.is_line_graphics_enabled && IsLineGraphicsCharacter(ch);
    const auto foreground = static_cast<std::uint8_t>(colours.foreground);
    const auto background = static_cast<std::uint8_t>(colours.background);
    const std::uint64_t background_dots = background * 0x0101010101010101u;
    const std::uint64_t difference = foreground ^ background;
    const std::uint8_t* glyph = look.font + ch * look.cell_height;
    std::uint8_t* cell_dots = dots + column * kTextCellWidth;
    for (int line = 0; line < look.cell_height; ++line, cell_dots += kTextDotsPerLine) {
      std::uint8_t bits = hide_glyph ? 0 : glyph[line];
      bool ninth = ninth_repeats && (bits & 0x01) != 0;
      if (column == cursor.column && line >= cursor.first_line && line <= cursor.last_line) {
        bits = 0xFF;
        ninth = true;
      }
      const std::uint64_t eight = background_dots ^ (difference * kGlyphLineSpread[bits]);
      std::memcpy(cell_dots, &eight, 8);
      cell_dots[8] = ninth ? foreground : background;
    }
  }
}

void ComposeGraphics(const Vga& vga, IndexedImage& out) {
  out.width = Vga::kFrameWidth;
  out.height = Vga::kFrameHeight;
  out.palette.resize(Dac::kEntries);
  for (int i = 0; i < Dac::kEntries; ++i) out.palette[i] = Scaled(vga.dac().entry(i));
  auto fb = vga.frame_buffer();
  out.dots.assign(fb.begin(), fb.begin() + Vga::kFrameBytes);
}

void ComposeText(const Vga& vga, std::uint64_t frame, IndexedImage& out) {
  const std::array<Rgb8, 16> text_colours = TextColours(vga);
  out.palette.assign(text_colours.begin(), text_colours.end());
  out.width = kTextDotsPerLine;
  out.height = 400;
  const TextLook look = TextLookOf(vga, frame);
  // Rows that do not fill the 400 lines (an 8x8 font in 25 rows) leave the rest black, which
  // need not be any text colour.
  std::uint8_t below_the_rows = 0;
  if (vga.text_rows() * look.cell_height < out.height) {
    below_the_rows = static_cast<std::uint8_t>(out.palette.size());
    out.palette.push_back(Rgb8{});
  }
  out.dots.assign(static_cast<std::size_t>(out.width) * out.height, below_the_rows);

  auto cells = vga.visible_text();
  const CrtController& crtc = vga.crtc();
  const int cursor_cell =
      static_cast<int>(crtc.cursor_location) - static_cast<int>(crtc.start_address);
  const bool show_cursor = !crtc.is_cursor_hidden() && IsCursorBlinkOn(frame);
  const std::size_t row_dots = static_cast<std::size_t>(kTextDotsPerLine) * look.cell_height;
  const int rows = vga.text_rows();
  for (int row = 0; row < rows && (row + 1) * look.cell_height <= out.height; ++row) {
    RowCursor cursor;
    if (show_cursor && cursor_cell >= row * Vga::kTextColumns &&
        cursor_cell < (row + 1) * Vga::kTextColumns) {
      cursor = {cursor_cell - row * Vga::kTextColumns, crtc.cursor_start & 0x1F,
                crtc.cursor_end & 0x1F};
    }
    ComposeTextRow(look, cells.data() + static_cast<std::size_t>(row) * Vga::kTextColumns * 2,
                   cursor, out.dots.data() + static_cast<std::size_t>(row) * row_dots);
  }
}

}  // namespace

std::array<Rgb8, 16> TextColours(const Vga& vga) {
  std::array<Rgb8, 16> out{};
  for (int colour = 0; colour < 16; ++colour)
    out[colour] = Scaled(vga.dac().entry(vga.attribute().dac_index(colour)));
  return out;
}

int TextCellHeight(const Vga& vga) {
  return vga.bios().char_height == 8 ? 8 : 16;
}

void ComposeTextRows(const Vga& vga, std::uint64_t frame, std::span<const std::uint8_t> cells,
                     std::uint8_t* dots) {
  const TextLook look = TextLookOf(vga, frame);
  constexpr std::size_t kRowBytes = Vga::kTextColumns * 2;
  const std::size_t row_dots = static_cast<std::size_t>(kTextDotsPerLine) * look.cell_height;
  for (std::size_t row = 0; row < cells.size() / kRowBytes; ++row)
    ComposeTextRow(look, cells.data() + row * kRowBytes, RowCursor{}, dots + row * row_dots);
}

void ComposeIndexed(const Vga& vga, std::uint64_t frame, IndexedImage& out) {
  if (vga.is_graphics_mode()) {
    ComposeGraphics(vga, out);
  } else {
    ComposeText(vga, frame, out);
  }
}

void ComposeFrame(const Vga& vga, std::uint64_t frame, Image& out) {
  // Each caller composes into its own picture; the numbers are kept per thread for the next one.
  thread_local IndexedImage indexed;
  ComposeIndexed(vga, frame, indexed);
  out.width = indexed.width;
  out.height = indexed.height;
  out.rgb.resize(indexed.dots.size() * 3);
  std::uint8_t* p = out.rgb.data();
  for (std::uint8_t number : indexed.dots) {
    const Rgb8& c = indexed.palette[number];
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
    p += 3;
  }
}

void ComposeFrame(const Vga& vga, std::uint64_t frame, RgbaImage& out) {
  thread_local IndexedImage indexed;
  ComposeIndexed(vga, frame, indexed);
  std::array<std::uint32_t, 256> words{};
  for (std::size_t i = 0; i < indexed.palette.size(); ++i) {
    const Rgb8& c = indexed.palette[i];
    const std::uint8_t bytes[4] = {c.red, c.green, c.blue, 255};
    std::memcpy(&words[i], bytes, 4);
  }
  out.width = indexed.width;
  out.height = indexed.height;
  out.pixels.resize(indexed.dots.size());
  std::uint32_t* p = out.pixels.data();
  for (std::uint8_t number : indexed.dots) *p++ = words[number];
}

Image ComposeFrame(const Vga& vga, std::uint64_t frame) {
  Image image;
  ComposeFrame(vga, frame, image);
  return image;
}

}  // namespace pc
