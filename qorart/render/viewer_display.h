#pragma once
// A piece of art shown as the viewer shows it, on an emulated PC of its own with no display.
//
// The walk is the viewer's, from power-on to its prompt after the piece was chosen as the first
// display: the catalogue's clear, the menu's hidden cursor, the 50-line switch where asked, the
// clear before the display, every byte of the piece through DOS character output into the ANSI
// console driver (up to the end or a 26, the first byte always), then the prompt. The picture is
// the frame composer's at that moment, as the capture takes it when the viewer reads the key
// (picture.h draws it).

#include <cstdint>
#include <span>

#include "pc/machine.h"

namespace qorart {

struct DisplayOptions {
  bool is_fifty_lines = false;  // the viewer's M switch
  bool is_whole = false;        // every row the piece drew, not only the screen at the prompt
  bool is_lf_as_crlf = false;   // a bare LF goes out as CR LF
};

// Shows `piece` on `pc`, a machine just powered on, as the viewer does: up to its prompt, or for
// the whole piece up to the piece's last byte. `follower`, when given, follows the text history
// from the piece's first byte to its last.
void ShowDisplay(pc::Pc& pc, std::span<const std::uint8_t> piece, const DisplayOptions& options,
                 pc::TextHistory::Follower* follower = nullptr);

}  // namespace qorart
