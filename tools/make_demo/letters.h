// The letters Q, O and R as shapes in picture pixels (1 x 1/2 cell): rounded frames, a tail and
// a leg, so that the logos can draw them at any size and slant.
#pragma once

namespace make_demo {

struct LetterBox {
  int left, top, width, height;  // pixels
  int stem;                      // width of the upright strokes
  int bar;                       // height of the cross strokes
  int slant;                     // rows of pixels per column of lean to the right (0: upright)
};

// Whether pixel (x, y) belongs to the letter drawn in `box`.
bool InQ(const LetterBox& box, int x, int y);
bool InO(const LetterBox& box, int x, int y);
bool InR(const LetterBox& box, int x, int y);

}  // namespace make_demo
