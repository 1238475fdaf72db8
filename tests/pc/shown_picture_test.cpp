// The picture at a size of its own: whole multiples repeat dots exactly, a 4:3 stretch keeps flat
// colours flat and blends only across an edge, lines come out as their taps come in, and the
// smallest enlargement is found for a size.
#include "pc/shown_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pc {
namespace {

// `width` x `height`, the top `split` lines one colour and the rest another.
Image TwoBands(int width, int height, int split, Rgb8 top, Rgb8 bottom) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb8 c = y < split ? top : bottom;
      image.rgb.insert(image.rgb.end(), {c.red, c.green, c.blue});
    }
  return image;
}

Rgb8 At(const Image& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
  return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

constexpr Rgb8 kBlue{0, 0, 170};
constexpr Rgb8 kYellow{255, 255, 85};

TEST(ShownPicture, WholeMultiplesRepeatEachDot) {
  Image image{3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}};
  const Image twice = ShowPicture(image, 2, 2, 6, 4);
  ASSERT_EQ(twice.rgb.size(), 6u * 4 * 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(At(twice, x, y), At(image, x / 2, y / 2)) << x << "," << y;
  EXPECT_EQ(ShowPicture(image, 1, 1, 3, 2), image);
}

TEST(ShownPicture, FourByThreeKeepsFlatColoursAndBlendsOnlyAtAnEdge) {
  // The text screen's 400 lines, blue above line 201 and yellow from it, to 540 by way of 800.
  const Image source = TwoBands(8, 400, 201, kBlue, kYellow);
  const Image shown = ShowPicture(source, 1, EnlargementFor(400, 540), 8, 540);
  ASSERT_EQ(shown.height, 540);
  int blended = 0;
  for (int y = 0; y < 540; ++y) {
    const Rgb8 c = At(shown, 3, y);
    if (y < 270) {
      EXPECT_EQ(c, kBlue) << y;
    } else if (y > 272) {
      EXPECT_EQ(c, kYellow) << y;
    } else if (c != kBlue && c != kYellow) {
      ++blended;
      EXPECT_GT(c.red, 0);
      EXPECT_LT(c.red, 255);
      EXPECT_EQ(c.red, c.green);  // a blend of the two, component by component
    }
  }
  EXPECT_GE(blended, 1);
  EXPECT_LE(blended, 2);  // two taps: never more than the lines next to the edge
}

TEST(ShownPicture, LinesComeOutAsTheirTapsComeIn) {
  std::vector<int> out_after;  // input lines added when each output line came out
  int added = 0;
  ShownPicture shown(2, 10, 1, 2, 2, 15, [&](std::span<const std::uint8_t> line) {
    EXPECT_EQ(line.size(), 6u);
    out_after.push_back(added);
  });
  const std::vector<std::uint8_t> line(6, 7);
  for (int i = 0; i < 10; ++i) {
    shown.Add(line);
    ++added;
  }
  shown.Finish();
  ASSERT_EQ(out_after.size(), 15u);
  // Each output line comes out no later than one input line after its taps.
  for (std::size_t j = 0; j < out_after.size(); ++j) {
    const int needed = static_cast<int>(((2 * j + 1) * 20 / 30 + 1) / 2 + 1);
    EXPECT_LE(out_after[j], std::min(needed + 1, 10)) << j;
  }
}

TEST(ShownPicture, TheSmallestEnlargementForASize) {
  struct Case {
    std::uint64_t from, to;
    int factor;
  };
  const Case cases[] = {{400, 540, 2}, {400, 400, 1},  {400, 300, 1}, {200, 600, 3},
                        {200, 601, 4}, {720, 1440, 2}, {0, 5, 1}};
  for (const Case& c : cases) EXPECT_EQ(EnlargementFor(c.from, c.to), c.factor) << c.from;
}

}  // namespace
}  // namespace pc
