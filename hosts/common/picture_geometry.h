#pragma once
// The 4:3 picture's arithmetic, for the hosts that show pixels (the window, the page): where the
// picture goes in the output, by what whole multiples it is enlarged before the smooth step, and
// how big the window opens.
//
// Both VGA pictures fill a 4:3 screen, as on a VGA monitor: 320x200 (each pixel 1.2 times as tall
// as wide) and 720x400 alike. The picture is first enlarged by whole multiples with
// nearest-neighbour sampling, the smallest multiple at least as big as the 4:3 rectangle on each
// axis, then shrunk linearly to the rectangle: sharp pixel edges, no uneven columns or lines, and
// the smooth step never shrinks by half or more, so it needs no more than two taps.

namespace pc {

struct Size {
  int w = 0;
  int h = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};

// The largest side the enlarged picture may have (what renderers allow for a texture).
inline constexpr int kMaxUpscaledSide = 8192;

// The 4:3 rectangle the picture of `source_lines` lines fills in an output of `output` pixels,
// centred, the rest black. Where a whole multiple of the source lines keeps at least nine tenths
// of the height the rectangle could have, it takes that height, so that every line of the
// picture is drawn equally tall.
Rect PictureRect(Size output, int source_lines);

// The whole multiples (per axis) by which a picture of `source` pixels is enlarged before it is
// shrunk smoothly to `rect`: the smallest at least as big as the rectangle, 1 when the rectangle
// is smaller than the picture, and no more than kMaxUpscaledSide allows.
Size UpscaleFactors(Size source, Size rect);

// The window's size at start on a desktop whose usable area is `desktop` (0x0 when unknown):
// 4:3, a whole multiple of 200 lines so that both pictures get whole-number line heights, the
// largest that fits in nine tenths of the desktop either way.
Size DefaultWindowSize(Size desktop);

}  // namespace pc
