#pragma once
// The text screen as terminal cells: a character, two terminal colours and the blink attribute
// for each of the VGA's cells, and the colour arithmetic behind them.
//
// A cell's text colours, whether it blinks, and the RGB colour each text colour shows in are the
// frame composer's (pc/frame.h: CellColoursOf, TextColours), so the terminal shows what the
// window shows, a fade of the DAC included. The RGB colour is then given to the terminal in the
// best form it has:
//   direct     the RGB value itself (a terminal with a "-direct" description). Such descriptions
//              send colour numbers below 8 as the terminal's own first eight colours, so the
//              blacks and near-blacks that would give those numbers go out with green 1 instead
//              of 0, the nearest colour the terminal can be told exactly.
//   256        the nearest of the 6x6x6 cube and the grey ramp (colours 16-255); colours 0-15 are
//              left out, as users and themes redefine them.
//   16         the nearest of the 16 VGA text colours at their power-on values, as the ANSI
//              colour numbers (red and blue swap places), which terminals show as the VGA did.
//   8          the same, with the bright foregrounds as bold and the bright backgrounds dimmed.
//   mono       no colour: a cell whose background is brighter than its foreground is reversed.
// A blinking cell is sent with the blink attribute; the terminal does the blinking.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frame.h"
#include "pc/vga.h"

namespace pc {

enum class ColourDepth { kMono, k8, k16, k256, kDirect };

// The depth of a terminal that reports `colours` colours (curses' COLORS; 0 without colour).
ColourDepth DepthForColours(int colours);

// The nearest colour of the 256-colour palette, 16-255.
int Nearest256(Rgb8 c);
// The nearest of the 16 VGA text colours at their power-on values, as an ANSI colour number.
int NearestAnsi16(Rgb8 c);
// The colour number a direct-colour terminal is given for `c`.
std::uint32_t DirectColour(Rgb8 c);

struct TerminalCell {
  char32_t glyph = U' ';
  std::uint32_t foreground = 0;  // a colour number of the terminal's depth
  std::uint32_t background = 0;
  bool is_blinking = false;
  bool is_bold = false;      // the 8-colour form of a bright foreground
  bool is_reversed = false;  // the mono form of a light background
  bool operator==(const TerminalCell&) const = default;
};

// The terminal description to use instead of `term` for direct colour, when `colorterm` (the
// COLORTERM setting) says the terminal takes RGB colours ("truecolor" or "24bit"): the name's
// family (up to its first '-') with "-direct", as "xterm-256color" gives "xterm-direct"; empty
// when the setting says nothing of the kind or `term` names a direct description already.
std::string DirectColourTerminal(std::string_view term, std::string_view colorterm);

// The cells of the shown text page, row by row (rows x 80), for a terminal of `depth`; `out`'s
// storage is reused.
void ComposeTerminalCells(const Vga& vga, ColourDepth depth, std::vector<TerminalCell>& out);

}  // namespace pc
