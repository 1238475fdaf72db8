#pragma once
// What the composed picture (the window's, the page's) depends on, kept to tell cheaply whether it
// may have changed.
//
// The window presents a frame only when the picture changed. Composing a 720x400 frame at every
// retrace to find out would cost more than the rest of a wait, so the window keeps the inputs of
// the frame composer (frame.h) instead and composes only when they differ:
//   mode 0x13  the 64,000 shown frame buffer bytes and the DAC;
//   text mode  the shown page's cells, the DAC, the attribute controller's 16 palette entries and
//              its line graphics and blink bits, the cursor's cell, shape and visibility, the row
//              count and character height;
//   blinking   the cursor phase when the cursor is on the screen, the character blink phase when
//              blinking is on and a shown cell has attribute bit 7: only then does the picture
//              change with time alone.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/vga.h"

namespace pc {

struct PictureState {
  bool is_graphics = false;
  std::vector<std::uint8_t> memory;  // shown frame buffer or shown text cells
  std::array<Rgb6, Dac::kEntries> dac{};
  std::array<std::uint8_t, 16> text_dac_index{};
  bool is_line_graphics_enabled = false;
  bool is_blink_enabled = false;
  int rows = 0;
  int char_height = 0;
  int cursor_cell = 0;
  std::uint8_t cursor_start = 0;
  std::uint8_t cursor_end = 0;
  bool is_cursor_shown = false;     // not hidden and on the shown page
  bool has_blinking_cells = false;  // blinking on and a shown cell with attribute bit 7
  bool is_cursor_blink_on = false;  // phases, only where they show
  bool is_character_blink_on = false;

  bool operator==(const PictureState&) const = default;

  // Takes the state of `vga` at display frame `frame`, reusing this object's storage.
  void Capture(const Vga& vga, std::uint64_t frame);

  // The first frame after `frame` at which the picture may change by time alone (a blink phase
  // that shows turns), or nothing when it cannot.
  std::optional<std::uint64_t> NextPhaseChange(std::uint64_t frame) const;
};

}  // namespace pc
