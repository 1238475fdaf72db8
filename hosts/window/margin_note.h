#pragma once
// A note beside the picture: what the window title says, for a screen where no title shows.
//
// In full screen on a monitor that is not 4:3 (or in a window the user made wider or taller) the
// picture leaves black bars, at the sides of a wide screen or above and below a tall one. The
// note goes in the larger of them, at its top left, drawn with the VGA's own 8x16 text font in
// its grey on the black, twice the size where that fits: a bar below or above takes one line,
// cut to its width; a bar at the side takes the words wrapped to its width. A bar too small for
// a single 8x16 character shows nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/picture_geometry.h"

namespace pc {

struct MarginNote {
  Rect rect;                       // where the note's pixels go in the output; empty: nowhere
  int scale = 1;                   // each dot of the font as scale x scale pixels
  std::vector<std::string> lines;  // the text, line by line
  bool operator==(const MarginNote&) const = default;
};

// Where `text` goes beside `picture` in an output of `output` pixels.
MarginNote PlaceMarginNote(Size output, Rect picture, std::string_view text);

// The note's pixels, rect.w x rect.h, as 0xAARRGGBB words (grey dots on black).
std::vector<std::uint32_t> DrawMarginNote(const MarginNote& note);

}  // namespace pc
