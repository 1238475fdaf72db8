// The DAC through its ports, as a DOS program drives it.
#include "pc/dac.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "pc/vga.h"

namespace pc {
namespace {

TEST(Dac, WriteIndexAdvancesAfterEveryThirdByte) {
  Vga vga;
  vga.Out(0x3C8, 10);
  for (int v : {1, 2, 3, 4, 5, 6, 7}) vga.Out(0x3C9, static_cast<std::uint8_t>(v));
  EXPECT_EQ(vga.dac().entry(10), (Rgb6{1, 2, 3}));
  EXPECT_EQ(vga.dac().entry(11), (Rgb6{4, 5, 6}));
  EXPECT_EQ(vga.dac().entry(12).red, 7);
  EXPECT_EQ(vga.In(0x3C8), 12);  // the write index reads back
}

TEST(Dac, ReadAndWriteIndicesAreSeparate) {
  Vga vga;
  vga.Out(0x3C8, 0);
  vga.Out(0x3C9, 11);
  vga.Out(0x3C9, 12);
  vga.Out(0x3C9, 13);
  vga.Out(0x3C7, 0);
  EXPECT_EQ(vga.In(0x3C9), 11);
  // A write in the middle of a read leaves the read position where it was.
  vga.Out(0x3C9, 20);
  EXPECT_EQ(vga.In(0x3C9), 12);
  EXPECT_EQ(vga.In(0x3C9), 13);
  EXPECT_EQ(vga.dac().entry(1).red, 20);
}

TEST(Dac, AWholePaletteFromIndexZeroSetsAll256EntriesAndWrapsAfterwards) {
  Vga vga;
  vga.Out(0x3C8, 0);
  for (int i = 0; i < 768; ++i) vga.Out(0x3C9, static_cast<std::uint8_t>(i % 64));
  vga.Out(0x3C9, 63);  // the index has wrapped to entry 0
  EXPECT_EQ(vga.dac().entry(0).red, 63);
  EXPECT_EQ(vga.dac().entry(255), (Rgb6{(765 % 64), (766 % 64), (767 % 64)}));
}

TEST(Dac, ComponentsKeepTheirLowSixBits) {
  Vga vga;
  vga.Out(0x3C8, 3);
  vga.Out(0x3C9, 0xFF);
  vga.Out(0x3C9, 0x40);
  vga.Out(0x3C9, 0x3F);
  EXPECT_EQ(vga.dac().entry(3), (Rgb6{63, 0, 63}));
}

TEST(Dac, OneProgramWriteIsAnnouncedPerIndexWrite) {
  Vga vga;
  int writes = 0;
  vga.dac().on_program_write = [&] { ++writes; };
  vga.Out(0x3C8, 0);
  EXPECT_EQ(writes, 0);  // the index alone is no palette write
  for (int i = 0; i < 768; ++i) vga.Out(0x3C9, 0);
  EXPECT_EQ(writes, 1);
  vga.Out(0x3C8, 0);
  vga.Out(0x3C9, 1);
  EXPECT_EQ(writes, 2);
  vga.SetMode(0x13);  // the BIOS's own load is not a program write
  EXPECT_EQ(writes, 2);
}

TEST(Dac, SixToEightBitValuesAreTheNearestOnes) {
  // v * 255 / 63 worked out by hand and rounded: the EGA levels 21 and 42 are exactly 85 and 170,
  // 31 (125.48) rounds down and 32 (129.52) up.
  const std::pair<int, int> known[] = {{0, 0},    {1, 4},    {2, 8},    {10, 40},
                                       {11, 45},  {21, 85},  {31, 125}, {32, 130},
                                       {42, 170}, {62, 251}, {63, 255}};
  for (auto [six, eight] : known)
    EXPECT_EQ(Scale6To8(static_cast<std::uint8_t>(six)), eight) << six;
  // Every value: no other 8-bit level lies nearer to v / 63 of full scale.
  for (int v = 0; v < 64; ++v) {
    const int got = Scale6To8(static_cast<std::uint8_t>(v));
    for (int other = 0; other < 256; ++other) {
      EXPECT_LE(std::abs(got * 63 - v * 255), std::abs(other * 63 - v * 255)) << v << " " << other;
    }
  }
}

TEST(Dac, ModeSetLoadsTheEgaColoursByRule) {
  Vga vga;
  vga.SetMode(3);
  EXPECT_EQ(vga.dac().entry(0), (Rgb6{0, 0, 0}));
  EXPECT_EQ(vga.dac().entry(1), (Rgb6{0, 0, 42}));
  EXPECT_EQ(vga.dac().entry(7), (Rgb6{42, 42, 42}));
  EXPECT_EQ(vga.dac().entry(0x14), (Rgb6{42, 21, 0}));  // brown: the text palette's colour 6
  EXPECT_EQ(vga.dac().entry(0x38), (Rgb6{21, 21, 21}));
  EXPECT_EQ(vga.dac().entry(0x3F), (Rgb6{63, 63, 63}));
  for (int i = 64; i < 256; ++i) EXPECT_EQ(vga.dac().entry(i), (Rgb6{0, 0, 0})) << i;
}

TEST(Vga, MiscOutputSaysColourSoTheStatusRegisterIsAt3DA) {
  Vga vga;
  EXPECT_EQ(vga.In(0x3CC) & 1, 1);
}

}  // namespace
}  // namespace pc
