// A piece shown by the viewer itself (piece_display.h).
#include "qorart/render/piece_display.h"

#include "pc/dos_end_of_text.h"
#include "pc/machine.h"
#include "qorview/catalogue.h"
#include "qorview/console.h"
#include "qorview/display.h"

namespace qorart {

namespace {

// The piece down DOS's road as the viewer's byte loop sends a file: the first byte always goes,
// then the display stops at the end or before a 26. A bare LF may go out as CR LF.
void SendPiece(std::span<const std::uint8_t> piece, bool is_lf_as_crlf) {
  std::size_t i = 0;
  std::uint8_t previous = 0;
  do {
    std::uint8_t c = i < piece.size() ? piece[i] : pc::kDosEndOfText;
    if (is_lf_as_crlf && c == '\n' && previous != '\r') DosPutChar('\r');
    DosPutChar(c);
    previous = c;
    ++i;
  } while (i < piece.size() && piece[i] != pc::kDosEndOfText);
}

}  // namespace

void ShowDisplay(pc::Pc& machine, std::span<const std::uint8_t> piece,
                 const DisplayOptions& options, pc::TextHistory::Follower* follower) {
  // The viewer's start and its menu over no entries: the screen, the colour and the cursor its
  // menu leaves when a display begins. The delay is off and M chose the lines, as on the menu.
  Catalogue.clear();
  EntryCount = 0;
  AttachConsole(machine);
  StartConsole();
  DrawMenuScreen();
  DelayOn = false;
  TwentyFiveLines = !options.is_fifty_lines;
  // The viewer's display, with the piece from memory.
  StartDisplay();
  if (follower != nullptr) machine.FollowHistory(follower);
  SendPiece(piece, options.is_lf_as_crlf);
  if (follower != nullptr) machine.FollowHistory(nullptr);
  if (!options.is_whole) ShowPrompt();
}

}  // namespace qorart
