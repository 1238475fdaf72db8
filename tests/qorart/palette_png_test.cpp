// The palette PNG writer on its own: dots written band by band read back as their colours, at
// four bits and at eight, for odd widths too; a full disk ends the picture; a picture too tall
// for a PNG refused with a reason.
#include "qorart/render/palette_png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/png_lines.h"
#include "tests/support/scratch.h"

namespace qorart_test {
namespace {

TEST(PalettePng, DotsReadBackAsTheirColoursWrittenInAnyBands) {
  struct Case {
    int width;
    int lines;
    int colours;
    int band_lines;
    int bit_depth;
  };
  // Two colours still take four bits a dot, and 17 are the first count to need eight. Widths 9 and
  // 7 are odd: at four bits, 9 dots end halfway through their fifth byte. The bands cover a single
  // line, the whole picture at once, and heights that do not divide evenly.
  for (const Case& c : {Case{720, 37, 16, 5, 4}, Case{9, 4, 2, 1, 4}, Case{320, 9, 256, 4, 8},
                        Case{7, 3, 17, 3, 8}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.lines << ", " << c.colours);
    std::vector<pc::Rgb8> palette;
    // The casts wrap round at 256, but 255 - i differs for each entry, so no two colours are alike
    // and a wrong index shows.
    for (int i = 0; i < c.colours; ++i)
      palette.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i * 31)});
    std::vector<std::uint8_t> dots;
    // The i / c.width term shifts the pattern from line to line. At 720 dots and 16 colours, 720 *
    // 13 is a multiple of 16, so without it all lines would be the same and a line out of place
    // would go unnoticed.
    for (int i = 0; i < c.width * c.lines; ++i)
      dots.push_back(static_cast<std::uint8_t>((i * 13 + i / c.width) % c.colours));

    qor_test::ScratchDirectory scratch("palette_png");
    const std::filesystem::path path = scratch.path() / "p.png";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    qorart::PalettePng png;
    std::string error;
    ASSERT_TRUE(png.Start(file, c.width, static_cast<std::uint64_t>(c.lines), palette, error))
        << error;
    // Counted in dots, one byte each. For 720 x 37 in bands of 5 lines, seven writes of 3600 dots
    // leave 1440, the last two lines.
    const std::size_t band = static_cast<std::size_t>(c.width) * c.band_lines;
    for (std::size_t at = 0; at < dots.size(); at += band)
      ASSERT_TRUE(png.Write(std::span(dots).subspan(at, std::min(band, dots.size() - at))));
    // The refused line must not spoil the picture: Finish still succeeds after it.
    EXPECT_FALSE(png.Write(std::span(dots).first(static_cast<std::size_t>(c.width))))
        << "a line more than the picture has";
    ASSERT_TRUE(png.Finish());
    // The caller closes the file, Finish does not. It has to happen before the reading, since the
    // last bytes may still be in the file's buffer.
    ASSERT_EQ(std::fclose(file), 0);

    qor_test::PngLines read(path);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read.is_palette());
    EXPECT_EQ(read.bit_depth(), c.bit_depth);
    ASSERT_EQ(read.width(), c.width);
    ASSERT_EQ(read.height(), static_cast<std::uint32_t>(c.lines));
    for (int y = 0; y < c.lines; ++y) {
      const std::vector<std::uint8_t>& line = read.Next();
      // The reader gives three bytes a dot, with the palette already looked up.
      ASSERT_EQ(line.size(), static_cast<std::size_t>(c.width) * 3);
      for (int x = 0; x < c.width; ++x) {
        const pc::Rgb8& colour = palette[dots[static_cast<std::size_t>(y) * c.width + x]];
        ASSERT_EQ((pc::Rgb8{line[x * 3], line[x * 3 + 1], line[x * 3 + 2]}), colour)
            << x << "," << y;
      }
    }
  }
}

TEST(PalettePng, AFullDiskEndsThePictureAndLaterLinesAreRefused) {
  // Linux lets this device be opened but fails writes to it for lack of space.
  std::FILE* file = std::fopen("/dev/full", "wb");
  if (file == nullptr) GTEST_SKIP() << "no /dev/full";
  std::vector<pc::Rgb8> palette(16);
  qorart::PalettePng png;
  std::string error;
  // The declared height is far above the 2,000 lines tried, so a refusal cannot come from running
  // out of lines.
  ASSERT_TRUE(png.Start(file, 720, 100'000, palette, error)) << error;
  // Lines that do not compress away, so that the file's buffer fills and is written.
  std::vector<std::uint8_t> line(720);
  // A fixed seed gives the same dots on every run. The unsigned product wraps, and the top four
  // bits are an index from 0 to 15, within the palette; the first is 4.
  std::uint32_t state = 1;
  int refused = 0;
  for (int y = 0; y < 2'000; ++y) {
    for (std::uint8_t& dot : line)
      dot = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 28);
    if (!png.Write(line)) ++refused;
  }
  // Fewer than 100 lines may be accepted before the failure is noticed.
  EXPECT_GT(refused, 1'900) << "the disk's refusal was not seen";
  EXPECT_FALSE(png.Finish());
  std::fclose(file);
}

TEST(PalettePng, APictureTallerThanAPngMayBeIsRefusedWithItsHeight) {
  qor_test::ScratchDirectory scratch("palette_png");
  std::FILE* file = std::fopen((scratch.path() / "p.png").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  const std::vector<pc::Rgb8> palette(16);
  qorart::PalettePng png;
  std::string error;
  // One line over the limit must be reported as 2147483648, not wrapped to a negative number.
  EXPECT_FALSE(png.Start(file, 720, qorart::PalettePng::kMaxLines + 1, palette, error));
  EXPECT_EQ(error, "the picture would be 2147483648 lines tall; a PNG holds at most 2147483647");
  // A refused Start leaves nothing to finish, yet the same object can be started again below.
  EXPECT_FALSE(png.Finish());
  // The tallest there may be starts.
  EXPECT_TRUE(png.Start(file, 720, qorart::PalettePng::kMaxLines, palette, error)) << error;
  std::fclose(file);
}

}  // namespace
}  // namespace qorart_test
