// Draws the QOR logo: chunky slanted letters built from signed-distance shapes, a chrome face that
// mirrors a sky and a ground, a lit gold bevel, a dark outline, a soft drop shadow and a glint.
//
// Every sample is coloured in 6-bit RGB from the ramps of the palette, 4x4 samples are averaged
// per pixel, and the average is mapped to the nearest entry of the palette: the ramps give the
// edges their anti-aliasing. All lengths are in screen units: a mode 0x13 pixel is one unit wide
// and 1.2 units tall on a 4:3 monitor, so the letters are drawn for the screen, not for the grid.

#include "tools/make_logo/logo_art.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace logo {
namespace {

constexpr double kPixelHeight = 1.2;  // screen units per pixel row
constexpr int kSamples = 4;           // samples per pixel along each axis

// ---------------------------------------------------------------------------------------------
// Palette: entries 128 to 255 as ramps between key colours (6-bit components).

struct Key {
  int at;  // position within the ramp
  int red, green, blue;
};

struct Ramp {
  int first;  // first palette index
  int count;
  std::vector<Key> keys;  // first key at 0, last at count - 1
};

// The ramps. Sky and ground are the two halves of the chrome face; the bevel is gold, lit from
// the top left; the outline ramp starts near black, so outer edges fade into the background; the
// glint ramp is a cold white. The last ramp is a dark blue for the shadow's soft edge.
const Ramp kSky{128, 24, {{0, 3, 4, 16}, {7, 8, 17, 42}, {15, 26, 42, 61}, {23, 60, 63, 63}}};
const Ramp kGround{
    152, 24, {{0, 10, 2, 8}, {5, 30, 6, 20}, {13, 54, 22, 30}, {19, 63, 42, 36}, {23, 63, 58, 50}}};
const Ramp kGold{
    176, 32, {{0, 4, 1, 0}, {8, 21, 9, 2}, {16, 43, 26, 6}, {24, 59, 46, 16}, {31, 63, 63, 52}}};
const Ramp kOutline{208, 16, {{0, 1, 0, 3}, {15, 20, 7, 32}}};
const Ramp kGlint{224, 16, {{0, 5, 5, 7}, {9, 40, 44, 52}, {15, 63, 63, 63}}};
const Ramp kShade{240, 16, {{0, 1, 1, 5}, {15, 10, 12, 34}}};

// a * n / d rounded to the nearest whole number, halves away from zero; d > 0.
int RoundedRatio(int a, int n, int d) {
  const int p = a * n;
  return p >= 0 ? (2 * p + d) / (2 * d) : -((-2 * p + d) / (2 * d));
}

void FillRamp(const Ramp& ramp, std::array<std::uint8_t, 768>& palette) {
  for (std::size_t k = 0; k + 1 < ramp.keys.size(); ++k) {
    const Key& a = ramp.keys[k];
    const Key& b = ramp.keys[k + 1];
    const int span = b.at - a.at;
    for (int i = a.at; i <= b.at; ++i) {
      const int step = i - a.at;
      std::uint8_t* entry = &palette[3 * static_cast<std::size_t>(ramp.first + i)];
      entry[0] = static_cast<std::uint8_t>(a.red + RoundedRatio(b.red - a.red, step, span));
      entry[1] = static_cast<std::uint8_t>(a.green + RoundedRatio(b.green - a.green, step, span));
      entry[2] = static_cast<std::uint8_t>(a.blue + RoundedRatio(b.blue - a.blue, step, span));
    }
  }
}

struct Rgb {
  double red = 0, green = 0, blue = 0;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
          a.blue + (b.blue - a.blue) * t};
}

Rgb Entry(const std::array<std::uint8_t, 768>& palette, int index) {
  const std::uint8_t* e = &palette[3 * static_cast<std::size_t>(index)];
  return {static_cast<double>(e[0]), static_cast<double>(e[1]), static_cast<double>(e[2])};
}

// The colour at t (0 to 1) along a ramp, between its entries.
Rgb RampColour(const std::array<std::uint8_t, 768>& palette, const Ramp& ramp, double t) {
  const double at = std::clamp(t, 0.0, 1.0) * (ramp.count - 1);
  const int low = std::min(static_cast<int>(at), ramp.count - 2);
  return Mix(Entry(palette, ramp.first + low), Entry(palette, ramp.first + low + 1), at - low);
}

// ---------------------------------------------------------------------------------------------
// Geometry: signed distances in screen units, negative inside.

struct Vec {
  double x = 0, y = 0;
};

double Length(double x, double y) {
  return std::sqrt(x * x + y * y);
}

// Box from lo to hi with corners rounded by r.
double RoundedBox(Vec p, Vec lo, Vec hi, double r) {
  const double qx = std::abs(p.x - (lo.x + hi.x) / 2) - (hi.x - lo.x) / 2 + r;
  const double qy = std::abs(p.y - (lo.y + hi.y) / 2) - (hi.y - lo.y) / 2 + r;
  return Length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// Convex polygon, corners given clockwise on the screen (y down). Exact inside, where the bevel
// needs it; outside it keeps the corners sharp, which is what the outline should do.
double ConvexPolygon(Vec p, const std::vector<Vec>& corners) {
  double d = -1e9;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec a = corners[i];
    const Vec b = corners[(i + 1) % corners.size()];
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double len = Length(ex, ey);
    d = std::max(d, ((p.x - a.x) * ey - (p.y - a.y) * ex) / len);
  }
  return d;
}

// The letters stand in boxes of kLetterHeight, slanted so that the top leans right by kSlant of
// the height. A letter's own frame has u to the right and v down from its top left corner.
constexpr double kLetterTop = 6 * kPixelHeight;
constexpr double kLetterHeight = 102;
constexpr double kSlant = 0.13;
constexpr double kStem = 19;  // width of upright strokes
constexpr double kBar = 16;   // height of level strokes

Vec ToLetter(Vec screen, double left) {
  const double v = screen.y - kLetterTop;
  return {screen.x - left - kSlant * (kLetterHeight - v), v};
}

// A ring: the outer rounded box less the counter.
double Ring(Vec p, double width, double outer_radius, double inner_radius) {
  const double outer = RoundedBox(p, {0, 0}, {width, kLetterHeight}, outer_radius);
  const double counter =
      RoundedBox(p, {kStem, kBar}, {width - kStem, kLetterHeight - kBar}, inner_radius);
  return std::max(outer, -counter);
}

constexpr double kQLeft = 55, kQWidth = 56;
constexpr double kOLeft = 109, kOWidth = 54;
constexpr double kRLeft = 161, kRWidth = 54;

double LetterQ(Vec s) {
  return Ring(ToLetter(s, kQLeft), kQWidth, 21, 7);
}

// The tail of the Q, laid over the ring with an outline of its own.
double LetterQTail(Vec s) {
  const Vec p = ToLetter(s, kQLeft);
  const double top = kLetterHeight * 0.70;
  const double bottom = kLetterHeight + 10;
  return ConvexPolygon(p, {{kQWidth * 0.40, top},
                           {kQWidth * 0.40 + kStem + 3, top},
                           {kQWidth + 12, bottom},
                           {kQWidth + 12 - kStem - 3, bottom}});
}

double LetterO(Vec s) {
  return Ring(ToLetter(s, kOLeft), kOWidth, 21, 7);
}

// R: stem, bowl with a square left side, and a leg down to the right.
double LetterR(Vec s) {
  const Vec p = ToLetter(s, kRLeft);
  const double w = kRWidth;
  const double bowl_bottom = kLetterHeight * 0.58;
  const double stem = RoundedBox(p, {0, 0}, {kStem, kLetterHeight}, 1.5);
  const double bowl_outer = std::max(RoundedBox(p, {-30, 0}, {w, bowl_bottom}, 17), -p.x);
  const double bowl_counter =
      std::max(RoundedBox(p, {kStem - 30, kBar}, {w - kStem, bowl_bottom - kBar}, 5), kStem - p.x);
  const double bowl = std::max(bowl_outer, -bowl_counter);
  const double leg = ConvexPolygon(p, {{w * 0.40, bowl_bottom - kBar},
                                       {w * 0.40 + kStem + 1, bowl_bottom - kBar},
                                       {w, kLetterHeight},
                                       {w - kStem - 1, kLetterHeight}});
  return std::min({stem, bowl, leg});
}

using Shape = double (*)(Vec);
// In drawing order: a later shape and its outline cover an earlier one.
constexpr Shape kShapes[] = {LetterQ, LetterQTail, LetterO, LetterR};

double AllLetters(Vec s) {
  double d = 1e9;
  for (Shape shape : kShapes) d = std::min(d, shape(s));
  return d;
}

// ---------------------------------------------------------------------------------------------
// Shading.

constexpr double kOutlineWidth = 1.7;
constexpr double kBevelWidth = 5;
constexpr double kBevelSteepness = 2.4;  // slope at the outer edge; the bevel flattens inward
constexpr Vec kShadowOffset{4, 6};
constexpr double kShadowSoftness = 3;

struct Light {
  double x, y, z;
};

Light Normalised(double x, double y, double z) {
  const double len = std::sqrt(x * x + y * y + z * z);
  return {x / len, y / len, z / len};
}

const Light kLight = Normalised(-0.55, -0.7, 0.5);                    // from the top left, in front
const Light kHalfway = Normalised(kLight.x, kLight.y, kLight.z + 1);  // toward the viewer

double Power(double x, int n) {
  double r = 1;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

struct Glint {
  Vec at;
  double size;
};

const Glint kGlints[] = {{{kQLeft + kSlant * kLetterHeight + 9, kLetterTop + 3}, 22},
                         {{kRLeft + kRWidth - 5, kLetterTop + kLetterHeight - 3}, 9}};

// Brightness 0 to 1 of the glints at s: a bright core, long level and upright rays and short
// diagonal ones.
double GlintLight(Vec s) {
  double total = 0;
  for (const Glint& g : kGlints) {
    const double dx = s.x - g.at.x;
    const double dy = s.y - g.at.y;
    const auto fall = [](double distance, double reach) {
      const double f = std::max(0.0, 1 - std::abs(distance) / reach);
      return f * f;
    };
    const double core = fall(Length(dx, dy), g.size * 0.25);
    const double level = fall(dx, g.size) * fall(dy, 1.6);
    const double upright = fall(dy, g.size * 0.75) * fall(dx, 1.4);
    const double a = (dx + dy) * 0.70710678118654752;
    const double b = (dx - dy) * 0.70710678118654752;
    const double diagonal =
        fall(a, g.size * 0.3) * fall(b, 1.2) + fall(b, g.size * 0.3) * fall(a, 1.2);
    total += core + 0.95 * (level + upright) + 0.6 * diagonal;
  }
  return std::min(total, 1.0);
}

// A thin beam of light under the letters, brightest in the middle.
constexpr double kBeamY = 103.5 * kPixelHeight;
constexpr double kBeamLeft = 60, kBeamRight = 226;

double BeamLight(Vec s) {
  const double middle = (kBeamLeft + kBeamRight) / 2;
  const double along = std::max(0.0, 1 - std::abs(s.x - middle) / ((kBeamRight - kBeamLeft) / 2));
  const double across = std::max(0.0, 1 - std::abs(s.y - kBeamY) / 1.8);
  return std::min(1.0, 1.3 * along * across);
}

class Painter {
 public:
  explicit Painter(const std::array<std::uint8_t, 768>& palette) : palette_(palette) {}

  Rgb Sample(Vec s) const {
    Rgb colour = Letters(s);
    const double glint = GlintLight(s);
    if (glint > 0) colour = Mix(colour, {63, 63, 63}, glint);
    const double beam = BeamLight(s);
    if (beam > 0) colour = Mix(colour, RampColour(palette_, kGlint, beam), beam);
    return colour;
  }

 private:
  Rgb Letters(Vec s) const {
    Shape top = nullptr;
    double d = 0;
    for (Shape shape : kShapes) {
      const double ds = shape(s);
      if (ds < kOutlineWidth) {
        top = shape;
        d = ds;
      }
    }
    if (top == nullptr) return Shadow(s);
    if (d >= 0) return RampColour(palette_, kOutline, 0.85);
    const double depth = -d;
    if (depth >= kBevelWidth) return Face(s);
    return Bevel(s, top, depth);
  }

  Rgb Shadow(Vec s) const {
    const double d = AllLetters({s.x - kShadowOffset.x, s.y - kShadowOffset.y});
    if (d >= 0) return {};
    return RampColour(palette_, kShade, std::min(-d / kShadowSoftness, 1.0) * 0.75);
  }

  // The face mirrors the sky above the horizon and the ground below it.
  Rgb Face(Vec s) const {
    const double t = (s.y - kLetterTop) / kLetterHeight;
    constexpr double kHorizon = 0.5;
    if (t < kHorizon) return RampColour(palette_, kSky, 0.1 + 0.9 * t / kHorizon);
    return RampColour(palette_, kGround, (t - kHorizon) / (1 - kHorizon));
  }

  Rgb Bevel(Vec s, Shape shape, double depth) const {
    constexpr double e = 0.3;
    double gx = (shape({s.x + e, s.y}) - shape({s.x - e, s.y})) / (2 * e);
    double gy = (shape({s.x, s.y + e}) - shape({s.x, s.y - e})) / (2 * e);
    const double glen = Length(gx, gy);
    if (glen > 0) {
      gx /= glen;
      gy /= glen;
    }
    // The surface rises inward; its normal leans outward by the slope at this depth.
    const double slope = kBevelSteepness * (1 - depth / kBevelWidth);
    const Light n = Normalised(slope * gx, slope * gy, 1);
    const double diffuse = std::max(0.0, n.x * kLight.x + n.y * kLight.y + n.z * kLight.z);
    const double facing = std::max(0.0, n.x * kHalfway.x + n.y * kHalfway.y + n.z * kHalfway.z);
    const double specular = Power(facing, 24);
    const Rgb lit = RampColour(palette_, kGold, 0.12 + 0.88 * diffuse);
    return Mix(lit, {63, 63, 63}, 0.85 * specular);
  }

  const std::array<std::uint8_t, 768>& palette_;
};

// The palette entry nearest to c, among index 0 and the logo's entries; green weighs most, as
// the eye sees it.
std::uint8_t Nearest(const std::array<std::uint8_t, 768>& palette, Rgb c) {
  const auto distance = [&](int index) {
    const Rgb e = Entry(palette, index);
    const double dr = e.red - c.red, dg = e.green - c.green, db = e.blue - c.blue;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
  };
  int best = 0;
  double best_distance = distance(0);
  for (int i = kFirstLogoColour; i < 256; ++i) {
    const double di = distance(i);
    if (di < best_distance) {
      best = i;
      best_distance = di;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

Picture DrawLogo() {
  Picture picture;
  for (const Ramp* ramp : {&kSky, &kGround, &kGold, &kOutline, &kGlint, &kShade})
    FillRamp(*ramp, picture.palette);

  const Painter painter(picture.palette);
  for (int y = 0; y < kLogoBottom; ++y) {
    for (int x = kLogoLeft; x < kLogoRight; ++x) {
      Rgb sum;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          const Vec s{x + (i + 0.5) / kSamples, (y + (j + 0.5) / kSamples) * kPixelHeight};
          const Rgb c = painter.Sample(s);
          sum.red += c.red;
          sum.green += c.green;
          sum.blue += c.blue;
        }
      }
      constexpr double kCount = kSamples * kSamples;
      picture.pixels[static_cast<std::size_t>(y * kWidth + x)] =
          Nearest(picture.palette, {sum.red / kCount, sum.green / kCount, sum.blue / kCount});
    }
  }
  return picture;
}

}  // namespace logo
