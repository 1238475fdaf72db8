#include "pc/frame.h"

#include <array>

#include "pc/fonts/fonts.h"

namespace pc {

namespace {

Rgb8 Scaled(const Rgb6& e) {
  return {Scale6To8(e.red), Scale6To8(e.green), Scale6To8(e.blue)};
}

std::array<Rgb8, 256> DacColours(const Dac& dac) {
  std::array<Rgb8, 256> colours{};
  for (int i = 0; i < 256; ++i) colours[i] = Scaled(dac.entry(i));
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
    const Rgb8& c = colours[fb[i]];
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
  }
}

void ComposeText(const Vga& vga, std::uint64_t frame, Image& out) {
  constexpr int kCellWidth = 9;
  const AttributeController& attr = vga.attribute();
  const std::array<Rgb8, 16> text_colours = TextColours(vga);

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
      const CellColours colours = CellColoursOf(a, attr.is_blink_enabled());
      bool hide_glyph = colours.is_blinking && !blink_on;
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
          const Rgb8& c = text_colours[on ? colours.foreground : colours.background];
          p[0] = c.red;
          p[1] = c.green;
          p[2] = c.blue;
        }
      }
    }
  }
}

}  // namespace

std::array<Rgb8, 16> TextColours(const Vga& vga) {
  std::array<Rgb8, 16> out{};
  for (int colour = 0; colour < 16; ++colour)
    out[colour] = Scaled(vga.dac().entry(vga.attribute().dac_index(colour)));
  return out;
}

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
