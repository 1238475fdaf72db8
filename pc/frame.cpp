#include "pc/frame.h"

#include <array>

#include "pc/fonts/fonts.h"

namespace pc {

namespace {

using Colour = std::array<std::uint8_t, 3>;

std::array<Colour, 256> DacColours(const Dac& dac) {
  std::array<Colour, 256> colours{};
  for (int i = 0; i < 256; ++i) {
    const Rgb6& e = dac.entry(i);
    colours[i] = {Scale6To8(e.red), Scale6To8(e.green), Scale6To8(e.blue)};
  }
  return colours;
}

void ComposeGraphics(const Vga& vga, Image& out) {
  auto colours = DacColours(vga.dac());
  out.width = Vga::kFrameWidth;
  out.height = Vga::kFrameHeight;
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  auto fb = vga.frame_buffer();
  std::uint8_t* p = out.rgb.data();
  for (int i = 0; i < Vga::kFrameBytes; ++i, p += 3) {
    const Colour& c = colours[fb[i]];
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
  }
}

void ComposeText(const Vga& vga, std::uint64_t frame, Image& out) {
  constexpr int kCellWidth = 9;
  auto colours = DacColours(vga.dac());
  const AttributeController& attr = vga.attribute();
  std::array<Colour, 16> text_colours{};
  for (int c = 0; c < 16; ++c) text_colours[c] = colours[attr.dac_index(c)];

  const int rows = vga.text_rows();
  const int cell_height = vga.bios().char_height == 8 ? 8 : 16;
  const std::uint8_t* font = cell_height == 8 ? Font8x8().data() : Font8x16().data();
  out.width = Vga::kTextColumns * kCellWidth;
  out.height = 400;
  out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);

  auto cells = vga.visible_text();
  const CrtController& crtc = vga.crtc();
  const int cursor_cell =
      static_cast<int>(crtc.cursor_location) - static_cast<int>(crtc.start_address);
  const bool show_cursor = !crtc.is_cursor_hidden() && IsCursorBlinkOn(frame);
  const bool blink_on = IsCharacterBlinkOn(frame);

  for (int row = 0; row < rows && (row + 1) * cell_height <= out.height; ++row) {
    for (int column = 0; column < Vga::kTextColumns; ++column) {
      int index = row * Vga::kTextColumns + column;
      std::uint8_t ch = cells[index * 2];
      std::uint8_t a = cells[index * 2 + 1];
      int fg = a & 0x0F;
      int bg = (a >> 4) & (attr.is_blink_enabled() ? 0x07 : 0x0F);
      bool hide_glyph = attr.is_blink_enabled() && (a & 0x80) && !blink_on;
      bool ninth_repeats = attr.is_line_graphics_enabled() && IsLineGraphicsCharacter(ch);
      for (int line = 0; line < cell_height; ++line) {
        std::uint8_t bits = hide_glyph ? 0 : font[ch * cell_height + line];
        bool ninth = ninth_repeats && (bits & 0x01) != 0;
        if (show_cursor && index == cursor_cell && line >= (crtc.cursor_start & 0x1F) &&
            line <= (crtc.cursor_end & 0x1F)) {
          bits = 0xFF;
          ninth = true;
        }
        std::uint8_t* p =
            &out.rgb[((static_cast<std::size_t>(row) * cell_height + line) * out.width +
                      static_cast<std::size_t>(column) * kCellWidth) *
                     3];
        for (int dot = 0; dot < kCellWidth; ++dot, p += 3) {
          bool on = dot < 8 ? (bits & (0x80 >> dot)) != 0 : ninth;
          const Colour& c = text_colours[on ? fg : bg];
          p[0] = c[0];
          p[1] = c[1];
          p[2] = c[2];
        }
      }
    }
  }
}

}  // namespace

void ComposeFrame(const Vga& vga, std::uint64_t frame, Image& out) {
  if (vga.is_graphics_mode()) {
    ComposeGraphics(vga, out);
  } else {
    ComposeText(vga, frame, out);
  }
}

Image ComposeFrame(const Vga& vga, std::uint64_t frame) {
  Image image;
  ComposeFrame(vga, frame, image);
  return image;
}

}  // namespace pc
