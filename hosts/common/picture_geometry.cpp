// The 4:3 picture's arithmetic (picture_geometry.h): picture rectangle, enlargement, first size.

#include "hosts/common/picture_geometry.h"

#include <algorithm>

namespace pc {

namespace {

// 4:3 widths and heights, rounded to the nearest pixel.
int WidthFor(int h) {
  return (8 * h + 3) / 6;
}
int HeightFor(int w) {
  return (6 * w + 4) / 8;
}

int WholeMultipleCovering(int source, int target) {
  if (source <= 0) return 1;
  int k = std::max(1, (target + source - 1) / source);
  // The inner max keeps the cap at 1 for a source side above the limit, where the division gives
  // 0.
  return std::min(k, std::max(1, kMaxUpscaledSide / source));
}

}  // namespace

Rect PictureRect(Size output, int source_lines) {
  if (output.w <= 0 || output.h <= 0) return {};
  int h = output.h;
  int w = WidthFor(h);
  if (w > output.w) {
    w = output.w;
    h = HeightFor(w);
  }
  if (source_lines > 0) {
    int k = h / source_lines;
    // At 1080 lines, 200 source lines fit 5 times and take 1000; 400 fit twice, and 800 is under
    // the 972 needed, so the height stays 1080.
    if (k >= 1 && k * source_lines * 10 >= h * 9) {
      h = k * source_lines;
      // When the width set the height, rounding up and back can give a pixel more than the output
      // has.
      w = std::min(output.w, WidthFor(h));
    }
  }
  return {(output.w - w) / 2, (output.h - h) / 2, w, h};
}

Size UpscaleFactors(Size source, Size rect) {
  return {WholeMultipleCovering(source.w, rect.w), WholeMultipleCovering(source.h, rect.h)};
}

Size DefaultWindowSize(Size desktop) {
  constexpr int kStepLines = 200;
  if (desktop.w <= 0 || desktop.h <= 0) return {WidthFor(4 * kStepLines), 4 * kStepLines};
  const int limit_w = desktop.w * 9 / 10;
  const int limit_h = desktop.h * 9 / 10;
  // A 1920x1080 desktop allows 1728x972, so h starts at 800 and 1067x800 is returned. Under 400
  // lines the loop gives way to the fit below.
  for (int h = (limit_h / kStepLines) * kStepLines; h >= 2 * kStepLines; h -= kStepLines) {
    if (WidthFor(h) <= limit_w) return {WidthFor(h), h};
  }
  // A small desktop: the largest 4:3 window that fits.
  int h = std::min(limit_h, HeightFor(limit_w));
  return {std::min(limit_w, WidthFor(h)), h};
}

}  // namespace pc
