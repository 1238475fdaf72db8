// Palettes and fades through the VGA DAC: port 0x3C7 (read index), 0x3C8 (write index), 0x3C9
// (data, three 6-bit components per entry), 0x3CC (miscellaneous output, bit 0 picks the colour
// or mono status register) and the input status register's retrace bit 3.

#include "qorgen/vga/palette.h"

#include <cstddef>

#include "qorgen/services/services.h"
#include "qorgen/vga/picture_file.h"

namespace {

constexpr std::uint16_t kDacReadIndex = 0x3C7;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kMiscOutputRead = 0x3CC;
constexpr std::uint8_t kRetraceBit = 0x08;
constexpr int kLongestFade = 63;

// The text colours 64 to 79: a ramp in 15 even steps, to the nearest whole value, from dark blue
// to cyan.
constexpr int kTextFirst = 64, kTextLast = 79;
constexpr int kTextFrom[3] = {0, 10, 63};
constexpr int kTextTo[3] = {10, 62, 61};

constexpr std::uint8_t TextComponent(int step, int component) {
  const int steps = kTextLast - kTextFirst;
  const int scaled =
      kTextFrom[component] * steps + (kTextTo[component] - kTextFrom[component]) * step;
  return static_cast<std::uint8_t>((2 * scaled + steps) / (2 * steps));  // never negative
}

// The picture's colours are its file's 256-colour palette (8-bit components, each a multiple of
// 4) brought to the DAC's 6 bits; only entries 128 to 255 are the picture's.
Palette MakePicturePalette() {
  Palette p{};
  for (int i = kTextFirst; i <= kTextLast; ++i)
    for (int c = 0; c < 3; ++c) p[3 * i + c] = TextComponent(i - kTextFirst, c);
  const std::span<const std::uint8_t> file = PictureFile();
  const std::span<const std::uint8_t> colours = file.last(768);
  for (std::size_t b = 3 * 128; b < p.size(); ++b) p[b] = static_cast<std::uint8_t>(colours[b] / 4);
  return p;
}

std::uint16_t StatusPort;

}  // namespace

const Palette PicturePalette = MakePicturePalette();
Palette StartupPalette;
Palette BlackPalette;
Palette TargetPalette;
Palette MaskedPalette;
Palette FullPalette;
Palette DacPalette;

void SelectStatusPort() {
  StatusPort = (PortIn(kMiscOutputRead) & 0x01) != 0 ? 0x3DA : 0x3BA;
}

void ReadDac(Palette& palette) {
  DisableInterrupts();
  PortOut(kDacReadIndex, 0);
  for (std::uint8_t& b : palette) b = PortIn(kDacData);
  EnableInterrupts();
}

void WriteDac(Palette palette) {
  DacPalette = palette;
  DisableInterrupts();
  // Begin at the start of a vertical retrace, never in the middle of one.
  while ((PortIn(StatusPort) & kRetraceBit) != 0) {
  }
  while ((PortIn(StatusPort) & kRetraceBit) == 0) {
  }
  PortOut(kDacWriteIndex, 0);
  for (std::uint8_t b : DacPalette) PortOut(kDacData, b);
  EnableInterrupts();
}

void FadeToTarget() {
  ReadDac(DacPalette);
  int step = 1;
  for (;;) {
    bool changed = false;
    // Entry 0 keeps what the DAC held.
    for (std::size_t b = 3; b < DacPalette.size(); ++b) {
      if (DacPalette[b] > TargetPalette[b]) {
        --DacPalette[b];
        changed = true;
      } else if (DacPalette[b] < TargetPalette[b]) {
        ++DacPalette[b];
        changed = true;
      }
    }
    WriteDac(DacPalette);
    if (!changed || step == kLongestFade) break;
    ++step;
  }
}

void FadeToBlack() {
  TargetPalette = BlackPalette;
  FadeToTarget();
}

void FadeToMasked() {
  TargetPalette = MaskedPalette;
  FadeToTarget();
}

void FadeToFull() {
  TargetPalette = FullPalette;
  FadeToTarget();
}

void ClearScreen() {
  FadeToBlack();
  std::uint8_t* frame = FrameBuffer();
  for (int i = 0; i < 64000; ++i) frame[i] = 0;
}
