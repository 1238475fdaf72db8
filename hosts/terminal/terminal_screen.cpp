// The text screen as terminal cells, and the colour arithmetic (terminal_screen.h).

#include "hosts/terminal/terminal_screen.h"

#include <array>
#include <cstdlib>
#include <limits>

#include "pc/cp437.h"

namespace pc {

namespace {

// How unlike two colours look: squared differences weighted 2:4:3 for red, green and blue, a
// cheap stand-in for how the eye weighs them.
int Distance(Rgb8 a, Rgb8 b) {
  const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
  return 2 * r * r + 4 * g * g + 3 * bl * bl;
}

// The levels of the 256-colour palette's 6x6x6 cube (colours 16-231, index 36r + 6g + b) and of
// its grey ramp (colours 232-255: 8, 18, ... 238).
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int NearestCubeLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  }
  return best;
}

Rgb8 Level(int v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)};
}

// The ANSI colour number of VGA text colour `v`: the ANSI order has red in bit 0 and blue in
// bit 2, the VGA's the other way round.
int AnsiNumber(int v) {
  return (v & 0x0A) | ((v & 1) << 2) | ((v & 4) >> 2);
}

// The 16 text colours at power-on, in ANSI order.
const std::array<Rgb8, 16>& PowerOnColours() {
  static const std::array<Rgb8, 16> colours = [] {
    const auto dac = EgaRulePalette();
    const AttributeController power_on;
    std::array<Rgb8, 16> out{};
    for (int v = 0; v < 16; ++v) {
      const Rgb6& e = dac[power_on.dac_index(v)];
      out[AnsiNumber(v)] = {Scale6To8(e.red), Scale6To8(e.green), Scale6To8(e.blue)};
    }
    return out;
  }();
  return colours;
}

int Luminance(Rgb8 c) {
  return 299 * c.red + 587 * c.green + 114 * c.blue;
}

}  // namespace

ColourDepth DepthForColours(int colours) {
  if (colours >= 0x1000000) return ColourDepth::kDirect;
  if (colours >= 256) return ColourDepth::k256;
  if (colours >= 16) return ColourDepth::k16;
  if (colours >= 8) return ColourDepth::k8;
  return ColourDepth::kMono;
}

int Nearest256(Rgb8 c) {
  const int r = NearestCubeLevel(c.red), g = NearestCubeLevel(c.green),
            b = NearestCubeLevel(c.blue);
  const Rgb8 cube{static_cast<std::uint8_t>(kCubeLevels[r]),
                  static_cast<std::uint8_t>(kCubeLevels[g]),
                  static_cast<std::uint8_t>(kCubeLevels[b])};
  int best = 16 + 36 * r + 6 * g + b;
  int best_distance = Distance(c, cube);
  for (int i = 0; i < 24; ++i) {
    const int d = Distance(c, Level(8 + 10 * i));
    if (d < best_distance) {
      best = 232 + i;
      best_distance = d;
    }
  }
  return best;
}

int NearestAnsi16(Rgb8 c) {
  const auto& colours = PowerOnColours();
  int best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (int i = 0; i < 16; ++i) {
    const int d = Distance(c, colours[i]);
    if (d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

std::uint32_t DirectColour(Rgb8 c) {
  const std::uint32_t v = (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
  return v < 8 ? v | 0x000100u : v;
}

std::string DirectColourTerminal(std::string_view term, std::string_view colorterm) {
  if (colorterm != "truecolor" && colorterm != "24bit") return {};
  constexpr std::string_view kSuffix = "-direct";
  if (term.empty() || term.find(kSuffix) != std::string_view::npos) return {};
  return std::string(term.substr(0, term.find('-'))) + std::string(kSuffix);
}

void ComposeTerminalCells(const Vga& vga, ColourDepth depth, std::vector<TerminalCell>& out) {
  const auto rgb = TextColours(vga);
  // Each text colour as a foreground and as a background of this depth.
  struct Shown {
    std::uint32_t number = 0;
    bool is_bright = false;
  };
  std::array<Shown, 16> shown{};
  for (int colour = 0; colour < 16; ++colour) {
    switch (depth) {
      case ColourDepth::kDirect:
        shown[colour].number = DirectColour(rgb[colour]);
        break;
      case ColourDepth::k256:
        shown[colour].number = static_cast<std::uint32_t>(Nearest256(rgb[colour]));
        break;
      case ColourDepth::k16:
        shown[colour].number = static_cast<std::uint32_t>(NearestAnsi16(rgb[colour]));
        break;
      case ColourDepth::k8: {
        const int n = NearestAnsi16(rgb[colour]);
        shown[colour] = {static_cast<std::uint32_t>(n & 7), n >= 8};
        break;
      }
      case ColourDepth::kMono:
        break;
    }
  }

  const bool is_blink_enabled = vga.attribute().is_blink_enabled();
  const auto cells = vga.visible_text();
  out.resize(cells.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t code = cells[2 * i];
    const std::uint8_t a = cells[2 * i + 1];
    const auto [fg, bg, is_blinking] = CellColoursOf(a, is_blink_enabled);
    TerminalCell& cell = out[i];
    cell.glyph = Cp437ToUnicode(code);
    cell.foreground = shown[fg].number;
    cell.background = shown[bg].number;
    cell.is_blinking = is_blinking;
    cell.is_bold = depth == ColourDepth::k8 && shown[fg].is_bright;
    cell.is_reversed = depth == ColourDepth::kMono && Luminance(rgb[bg]) > Luminance(rgb[fg]);
  }
}

}  // namespace pc
