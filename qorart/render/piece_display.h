#pragma once
// A piece of art shown by the viewer itself, on an emulated PC of its own with no display.
//
// The viewer starts on the machine as it always does and draws its menu, over a catalogue of
// nothing; then its own display steps run (qorview/display.h): the 50-line switch where asked,
// the hidden cursor and the clear in the menu's colour, every byte of the piece through DOS
// character output into the ANSI console driver (up to the end or a 26, the first byte always),
// then the prompt. Only the bytes come from memory instead of a DOS file, as a render has the
// piece in hand. The picture is the frame composer's at that moment, as the capture takes it when
// the viewer reads the key (picture.h draws it).
//
// The viewer's state is the thread's own, so each worker thread shows its pieces on a viewer of
// its own.

#include <cstdint>
#include <span>

#include "pc/machine.h"
#include "pc/pc_settings.h"

namespace qorart {

struct DisplayOptions {
  bool is_fifty_lines = false;  // the viewer's M switch
  bool is_whole = false;        // every row the piece drew, not only the screen at the prompt
  bool is_lf_as_crlf = false;   // a bare LF goes out as CR LF
  pc::PcSettings settings;      // the machine's (iCE colours, the scroll fill)
};

// Shows `piece` on `machine`, just powered on, as the viewer does: up to its prompt, or for
// the whole piece up to the piece's last byte. `follower`, when given, follows the text history
// from the piece's first byte to its last.
void ShowDisplay(pc::Pc& machine, std::span<const std::uint8_t> piece,
                 const DisplayOptions& options, pc::TextHistory::Follower* follower = nullptr);

}  // namespace qorart
