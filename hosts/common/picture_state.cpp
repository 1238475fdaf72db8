// The inputs of the composed picture (picture_state.h).

#include "hosts/common/picture_state.h"

#include <algorithm>

#include "pc/frame.h"

namespace pc {

void PictureState::Capture(const Vga& vga, std::uint64_t frame) {
  is_graphics = vga.is_graphics_mode();
  dac = vga.dac().entries();
  if (is_graphics) {
    auto fb = vga.frame_buffer();
    memory.assign(fb.begin(), fb.begin() + Vga::kFrameBytes);
    // The comparison covers every field, so the text fields get fixed values here: left over from
    // an earlier text screen in this reused object, they would make two equal graphics pictures
    // differ.
    text_dac_index = {};
    is_line_graphics_enabled = is_blink_enabled = false;
    rows = char_height = cursor_cell = 0;
    cursor_start = cursor_end = 0;
    is_cursor_shown = has_blinking_cells = is_cursor_blink_on = is_character_blink_on = false;
    return;
  }
  auto cells = vga.visible_text();
  memory.assign(cells.begin(), cells.end());
  const AttributeController& attr = vga.attribute();
  for (int c = 0; c < 16; ++c) text_dac_index[c] = attr.dac_index(c);
  is_line_graphics_enabled = attr.is_line_graphics_enabled();
  is_blink_enabled = attr.is_blink_enabled();
  rows = vga.text_rows();
  char_height = vga.bios().char_height;
  const CrtController& crtc = vga.crtc();
  // The cursor's cell counted from the start of the shown page; the casts come before the
  // subtraction so that a cursor ahead of the page gives a negative number, which the visibility
  // test below rejects.
  cursor_cell = static_cast<int>(crtc.cursor_location) - static_cast<int>(crtc.start_address);
  cursor_start = crtc.cursor_start;
  cursor_end = crtc.cursor_end;
  const int shown_cells = static_cast<int>(cells.size() / 2);
  is_cursor_shown = !crtc.is_cursor_hidden() && cursor_cell >= 0 && cursor_cell < shown_cells;
  has_blinking_cells = false;
  if (is_blink_enabled) {
    for (std::size_t i = 1; i < cells.size() && !has_blinking_cells; i += 2) {
      has_blinking_cells = (cells[i] & 0x80) != 0;
    }
  }
  // A phase that does not show stays false, so that its turns never make two states differ and
  // cause a needless compose.
  is_cursor_blink_on = is_cursor_shown && IsCursorBlinkOn(frame);
  is_character_blink_on = has_blinking_cells && IsCharacterBlinkOn(frame);
}

std::optional<std::uint64_t> PictureState::NextPhaseChange(std::uint64_t frame) const {
  // The cursor turns every 8 frames, blinking characters every 16 (frame.h).
  if (is_cursor_shown) return (frame / 8 + 1) * 8;
  // Reached only without a shown cursor, whose turns every 8 frames already include each 16th. The
  // result is always past `frame`: 20 gives 32, and 32 gives 48.
  if (has_blinking_cells) return (frame / 16 + 1) * 16;
  return std::nullopt;
}

}  // namespace pc
