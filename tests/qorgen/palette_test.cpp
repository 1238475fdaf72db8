// Palettes and fades on the PC's DAC: what a fade writes, how many frames it takes, what it
// leaves alone, and the palettes the program starts with.

#include <gtest/gtest.h>

#include <array>

#include "pc/retrace.h"
#include "qorgen/vga/picture_file.h"
#include "startup_machine.h"

namespace qorgen_test {
namespace {

using PaletteTest = QorgenMachine;

Palette Filled(std::uint8_t value) {
  Palette p;
  p.fill(value);
  return p;
}

Palette WithEntry(Palette p, int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  p[3 * entry] = r;
  p[3 * entry + 1] = g;
  p[3 * entry + 2] = b;
  return p;
}

// Entries 1 to 255 of two palettes (entry 0 is the DAC's own and no fade moves it).
bool SameAbove0(const Palette& a, const Palette& b) {
  return std::equal(a.begin() + 3, a.end(), b.begin() + 3);
}

struct FadeCase {
  const char* name;
  Palette from;
  Palette to;
  int writes;
};

TEST_F(PaletteTest, FadeMakesOneWritePerStepAndEndsOnTheTarget) {
  const Palette ramp = [] {
    Palette p{};
    for (std::size_t b = 0; b < p.size(); ++b) p[b] = static_cast<std::uint8_t>(b % 64);
    return p;
  }();
  const FadeCase cases[] = {
      {"target equals the DAC", ramp, ramp, 1},
      {"largest difference 10", Filled(0), WithEntry(Filled(0), 200, 0, 10, 3), 11},
      {"largest difference 10, downwards", Filled(20), WithEntry(Filled(20), 9, 10, 12, 20), 11},
      {"largest difference 62", Filled(0), WithEntry(Filled(0), 1, 62, 0, 0), 63},
      {"one component of 63", Filled(0), WithEntry(Filled(0), 255, 0, 0, 63), 63},
      {"every component 63 to 0", Filled(63), Filled(0), 63},
      {"difference only in entry 0", Filled(0), WithEntry(Filled(0), 0, 63, 63, 63), 1},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadDac(c.from);
    TargetPalette = c.to;
    FadeToTarget();
    EXPECT_EQ(host_.Count("dac"), c.writes);
    EXPECT_EQ(host_.Count("dac"), PredictedFadeWrites(c.from, c.to));
    EXPECT_TRUE(SameAbove0(Dac(), c.to));
    EXPECT_EQ(DacPalette, Dac());
  }
}

TEST_F(PaletteTest, FadeWritesAtTheStartOfConsecutiveRetracesWithInterruptsOff) {
  LoadDac(Filled(0));
  TargetPalette = Filled(5);
  FadeToTarget();
  ASSERT_EQ(host_.dac_times_us.size(), 6u);
  std::uint64_t previous_frame = 0;
  for (std::size_t i = 0; i < host_.dac_times_us.size(); ++i) {
    const std::uint64_t t = host_.dac_times_us[i];
    EXPECT_TRUE(pc::Retrace::IsInPulse(t)) << "write " << i;
    const std::uint64_t frame = pc::Retrace::FrameAt(t);
    if (i > 0) {
      EXPECT_EQ(frame, previous_frame + 1) << "write " << i;
    }
    previous_frame = frame;
  }
  ASSERT_FALSE(host_.idled_with_interrupts_enabled.empty());
  for (bool enabled : host_.idled_with_interrupts_enabled) EXPECT_FALSE(enabled);
  EXPECT_TRUE(machine_.are_interrupts_enabled());
}

TEST_F(PaletteTest, EntryZeroSurvivesEveryFadeAndEveryWriteOfIt) {
  LoadDac(WithEntry(Filled(0), 0, 5, 5, 5));
  TargetPalette = WithEntry(Filled(30), 0, 0, 0, 0);
  // Each write of the fade is seen when the next one starts; the last one at the end.
  std::vector<pc::Rgb6> seen;
  machine_.VgaAfterOutput().dac().on_program_write = [&] {
    host_.Trace("dac");
    seen.push_back(machine_.ViewAfterOutput().vga().dac().entry(0));
  };
  FadeToTarget();
  seen.push_back(machine_.ViewAfterOutput().vga().dac().entry(0));
  EXPECT_EQ(host_.Count("dac"), 31);
  for (const pc::Rgb6& e : seen) EXPECT_EQ(e, (pc::Rgb6{5, 5, 5}));
  EXPECT_TRUE(SameAbove0(Dac(), TargetPalette));
}

TEST_F(PaletteTest, WriteDacOfDacPaletteItselfWritesItUnchanged) {
  const Palette colours = WithEntry(Filled(17), 3, 1, 2, 3);
  LoadDac(colours);
  WriteDac(DacPalette);
  EXPECT_EQ(host_.Count("dac"), 1);
  EXPECT_EQ(Dac(), colours);
}

TEST_F(PaletteTest, ReadDacReturnsAllEntriesWithoutWaiting) {
  const Palette colours = WithEntry(WithEntry(Filled(9), 0, 1, 2, 3), 255, 61, 62, 63);
  LoadDac(colours);
  const std::uint64_t before = machine_.now_us();
  Palette read{};
  ReadDac(read);
  EXPECT_EQ(read, colours);
  EXPECT_EQ(machine_.now_us(), before);
  EXPECT_TRUE(machine_.are_interrupts_enabled());
}

TEST_F(PaletteTest, ClearScreenFadesToBlackThenZeroesTheShownFrame) {
  SetVideoMode(0x13);
  LoadDac(WithEntry(Filled(40), 0, 7, 8, 9));
  auto frame = Frame();
  std::fill(frame.begin(), frame.end(), 0xAB);
  BlackPalette.fill(0);
  ClearScreen();
  EXPECT_EQ(host_.Count("dac"), 41);
  EXPECT_TRUE(std::all_of(frame.begin(), frame.begin() + 64000, [](auto v) { return v == 0; }));
  // Only the 64,000 shown bytes: the rest of the segment is not the screen's.
  EXPECT_EQ(frame[64000], 0xAB);
  EXPECT_EQ(frame[65535], 0xAB);
  EXPECT_TRUE(SameAbove0(Dac(), Filled(0)));
  EXPECT_EQ(machine_.ViewAfterOutput().vga().dac().entry(0), (pc::Rgb6{7, 8, 9}));
}

TEST_F(PaletteTest, TextDrawnUnderTheMaskIsHiddenAndFadesInWithoutRedrawing) {
  SetVideoMode(0x13);
  MaskedPalette = MaskedPicturePalette();
  FullPalette = PicturePalette;
  LoadDac(MaskedPalette);
  auto frame = Frame();
  for (int i = 0; i < 16; ++i) frame[1000 + i] = static_cast<std::uint8_t>(64 + i);
  const std::vector<std::uint8_t> drawn(frame.begin(), frame.end());
  for (int i = 64; i < 80; ++i)
    EXPECT_EQ(machine_.ViewAfterOutput().vga().dac().entry(i), (pc::Rgb6{0, 0, 0})) << i;
  FadeToFull();
  EXPECT_EQ(Dac(), PicturePalette);
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), frame.begin()));
}

// The start-up fades with the program's own palettes: black to the picture with its text
// hidden, the text shown, hidden again, shown again, each as long as its largest step says.
TEST_F(PaletteTest, StartUpFadesTakeThePredictedNumberOfFrames) {
  BlackPalette.fill(0);
  MaskedPalette = MaskedPicturePalette();
  FullPalette = PicturePalette;
  LoadDac(BlackPalette);
  struct Step {
    void (*fade)();
    const Palette* from;
    const Palette* to;
  } steps[] = {{FadeToMasked, &BlackPalette, &MaskedPalette},
               {FadeToFull, &MaskedPalette, &FullPalette},
               {FadeToMasked, &FullPalette, &MaskedPalette},
               {FadeToFull, &MaskedPalette, &FullPalette},
               {FadeToBlack, &FullPalette, &BlackPalette}};
  for (const Step& s : steps) {
    host_.Forget();
    s.fade();
    EXPECT_EQ(host_.Count("dac"), PredictedFadeWrites(*s.from, *s.to));
    EXPECT_TRUE(SameAbove0(Dac(), *s.to));
    EXPECT_EQ(TargetPalette, *s.to);
  }
}

TEST(PicturePalette, TextRampPictureColoursAndBlackElsewhere) {
  // The text colours 64 to 79, from dark blue to cyan.
  const std::array<std::array<int, 3>, 16> text = {{{0, 10, 63},
                                                    {1, 13, 63},
                                                    {1, 17, 63},
                                                    {2, 20, 63},
                                                    {3, 24, 62},
                                                    {3, 27, 62},
                                                    {4, 31, 62},
                                                    {5, 34, 62},
                                                    {5, 38, 62},
                                                    {6, 41, 62},
                                                    {7, 45, 62},
                                                    {7, 48, 62},
                                                    {8, 52, 61},
                                                    {9, 55, 61},
                                                    {9, 59, 61},
                                                    {10, 62, 61}}};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(PicturePalette[3 * (64 + i) + c], text[i][c]) << 64 + i;
  for (int b = 0; b < 3 * 64; ++b) EXPECT_EQ(PicturePalette[b], 0) << "byte " << b;
  for (int b = 3 * 80; b < 3 * 128; ++b) EXPECT_EQ(PicturePalette[b], 0) << "byte " << b;

  // 128 to 255: the picture file's own palette behind its 0x0C marker, brought to 6 bits.
  const auto file = PictureFile();
  ASSERT_GT(file.size(), 769u);
  EXPECT_EQ(file[file.size() - 769], 0x0C);
  const auto colours = file.last(768);
  for (int b = 3 * 128; b < 768; ++b) {
    EXPECT_EQ(colours[b] % 4, 0) << "byte " << b;
    EXPECT_EQ(PicturePalette[b], colours[b] / 4) << "byte " << b;
  }
}

}  // namespace
}  // namespace qorgen_test
