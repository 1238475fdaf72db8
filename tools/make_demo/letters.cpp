// Letter shapes from a few geometric parts: a frame with rounded corners (O, the body of Q, the
// bowl of R), strokes of given thickness between two points (the tail of Q, the leg of R).
#include "tools/make_demo/letters.h"

#include <algorithm>
#include <cmath>

namespace make_demo {

namespace {

// Inside a rectangle whose corners are rounded with radius r (pixel centres).
bool InRounded(double x, double y, double left, double top, double w, double h, double r) {
  if (x < left || y < top || x >= left + w || y >= top + h) return false;
  const double cx = std::clamp(x, left + r, left + w - r);
  const double cy = std::clamp(y, top + r, top + h - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Inside a stroke of thickness t along the segment from (x1, y1) to (x2, y2).
bool InStroke(double x, double y, double x1, double y1, double x2, double y2, double t) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double k = std::clamp(((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  const double px = x1 + k * dx - x, py = y1 + k * dy - y;
  return px * px + py * py <= t * t / 4;
}

// The pixel in the letter's own upright frame: the lean moves upper rows to the right.
void Unslant(const LetterBox& b, int x, int y, double& u, double& v) {
  v = y - b.top + 0.5;
  u = x - b.left + 0.5;
  if (b.slant > 0) u -= static_cast<double>(b.height - 1 - (y - b.top)) / b.slant;
}

bool InFrame(const LetterBox& b, double u, double v, double w, double h) {
  const double r = std::min(w, h) * 0.32;
  return InRounded(u, v, 0, 0, w, h, r) &&
         !InRounded(u, v, b.stem, b.bar, w - 2 * b.stem, h - 2 * b.bar, std::max(1.0, r - b.stem));
}

}  // namespace

bool InO(const LetterBox& b, int x, int y) {
  double u, v;
  Unslant(b, x, y, u, v);
  return InFrame(b, u, v, b.width, b.height);
}

bool InQ(const LetterBox& b, int x, int y) {
  double u, v;
  Unslant(b, x, y, u, v);
  const double w = b.width, h = b.height;
  return InFrame(b, u, v, w, h) ||
         InStroke(u, v, w * 0.5, h * 0.6, w * 1.08, h * 1.12, b.stem * 0.95);
}

bool InR(const LetterBox& b, int x, int y) {
  double u, v;
  Unslant(b, x, y, u, v);
  const double w = b.width, h = b.height;
  const double bowl = h * 0.56;
  if (u >= 0 && u < b.stem && v >= 0 && v < h) return true;
  // The bowl: a frame whose left side is the stem, open to no side.
  const double r = bowl * 0.36;
  const bool in_bowl = InRounded(u, v, -r, 0, w + r, bowl, r) &&
                       !InRounded(u, v, b.stem - r, b.bar, w + r - 2 * b.stem, bowl - 2 * b.bar,
                                  std::max(1.0, r - b.stem)) &&
                       u >= 0;
  return in_bowl ||
         (v >= bowl - b.bar &&
          InStroke(u, v, w * 0.42, bowl - b.bar * 0.5, w - b.stem * 0.5, h - 0.5, b.stem * 1.1) &&
          v < h && u < w);
}

}  // namespace make_demo
