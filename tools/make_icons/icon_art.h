#pragma once
// The kit's icon: the logo of qorgen's start-up picture, cut out and scaled to an icon square.
//
// The logo is drawn by rule (tools/make_logo/logo_art.h), so the icons are made from the same
// drawing rather than kept as artwork. Its pixels are those of the 320x200 screen, which a 4:3
// monitor shows 1.2 times as tall as wide; the icon keeps that shape. Each icon pixel is the
// average of the logo pixels it covers, weighted by the area covered; the logo's background
// (palette index 0) is transparent, so the edges come out partly transparent rather than black.

#include <cstdint>
#include <vector>

#include "tools/make_logo/logo_art.h"

namespace icon {

// The displayed height of a screen pixel over its width.
inline constexpr double kPixelAspect = 1.2;

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

struct Icon {
  int size = 0;              // width and height
  std::vector<Rgba> pixels;  // row by row
  Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size + x]; }
};

// The smallest rectangle of the picture holding every pixel that is not index 0.
struct Box {
  int left = 0, top = 0, width = 0, height = 0;
};
Box LogoBox(const logo::Picture& picture);

// The picture's `box`, kept in shape, centred in a `size` x `size` square. Uses only the
// correctly rounded operations of double arithmetic, so the bytes do not depend on the run.
Icon MakeIcon(const logo::Picture& picture, const Box& box, int size);

}  // namespace icon
