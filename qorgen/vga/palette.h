#pragma once
// Palettes and fades: everything qorgen shows or hides, it shows or hides through the DAC.

#include <array>
#include <cstdint>

// 256 entries of red, green, blue, each 0 to 63; entry i starts at byte 3 * i.
using Palette = std::array<std::uint8_t, 768>;

extern const Palette PicturePalette;  // text colours 64-79, the picture's colours 128-255
extern Palette StartupPalette;        // the DAC as the program found it
extern Palette BlackPalette;
extern Palette TargetPalette;  // what a fade moves toward
extern Palette MaskedPalette;  // picture visible, text colours 60-80 black
extern Palette FullPalette;    // picture and text visible; at shutdown the user's colours
extern Palette DacPalette;     // the DAC as last written or read

void SelectStatusPort();
void ReadDac(Palette& palette);
void WriteDac(Palette palette);
void FadeToTarget();
void FadeToBlack();
void FadeToMasked();
void FadeToFull();
void ClearScreen();
