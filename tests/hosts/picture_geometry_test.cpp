// The window's arithmetic: the 4:3 picture rectangle, the whole-multiple enlargement, the size
// the window opens at.

#include "hosts/common/picture_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pc {
namespace {

TEST(PictureRect, FourByThreeCentredWithWholeLineHeightsWhereTheyKeepNineTenths) {
  struct Row {
    Size output;
    int source_lines;
    Rect expected;
  };
  const Row rows[] = {
      // The default window: both pictures at whole multiples, filling it.
      {{1067, 800}, 400, {0, 0, 1067, 800}},
      {{1067, 800}, 200, {0, 0, 1067, 800}},
      // 960x720: 400 or 600 lines would lose too much; the picture fills the window.
      {{960, 720}, 400, {0, 0, 960, 720}},
      {{960, 720}, 200, {0, 0, 960, 720}},
      // 1080 lines: 1000 (5 x 200) keeps more than nine tenths, 800 (2 x 400) does not.
      {{1920, 1080}, 200, {293, 40, 1333, 1000}},
      {{1920, 1080}, 400, {240, 0, 1440, 1080}},
      {{2560, 1440}, 200, {346, 20, 1867, 1400}},
      {{2560, 1440}, 400, {320, 0, 1920, 1440}},
      // Wider than 4:3: bars left and right; 600 lines is 3 x 200 exactly.
      {{1000, 600}, 200, {100, 0, 800, 600}},
      {{1000, 600}, 400, {100, 0, 800, 600}},
      // Taller than 4:3: bars above and below.
      {{800, 1000}, 400, {0, 200, 800, 600}},
      {{1280, 1024}, 200, {0, 32, 1280, 960}},
      {{641, 481}, 200, {0, 0, 641, 481}},
      // Smaller than the picture: no whole multiple at all.
      {{100, 50}, 400, {16, 0, 67, 50}},
      {{0, 0}, 400, {0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.output.w << "x" << row.output.h << ", " << row.source_lines << " lines");
    EXPECT_EQ(PictureRect(row.output, row.source_lines), row.expected);
  }
}

TEST(PictureRect, StaysInsideTheOutputAndKeepsFourByThree) {
  for (int w = 40; w <= 2000; w += 37) {
    for (int h = 30; h <= 1500; h += 29) {
      for (int lines : {200, 400}) {
        Rect r = PictureRect({w, h}, lines);
        SCOPED_TRACE(testing::Message() << w << "x" << h << ", " << lines << " lines");
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.w, w);
        ASSERT_LE(r.y + r.h, h);
        ASSERT_LE(std::abs(3 * r.w - 4 * r.h), 4);    // within a pixel of 4:3
        ASSERT_LE(std::abs((w - r.w) - 2 * r.x), 1);  // centred
      }
    }
  }
}

TEST(UpscaleFactors, SmallestWholeMultipleCoveringTheRectangle) {
  struct Row {
    Size source;
    Size rect;
    Size expected;
  };
  const Row rows[] = {
      {{720, 400}, {960, 720}, {2, 2}},
      {{320, 200}, {960, 720}, {3, 4}},
      {{320, 200}, {1067, 800}, {4, 4}},
      {{720, 400}, {1067, 800}, {2, 2}},
      {{720, 400}, {1440, 1080}, {2, 3}},
      {{320, 200}, {320, 200}, {1, 1}},
      {{720, 400}, {500, 300}, {1, 1}},
      // Bounded by the largest texture side.
      {{720, 400}, {16000, 12000}, {11, 20}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.source.w << "x" << row.source.h << " to " << row.rect.w
                                    << "x" << row.rect.h);
    EXPECT_EQ(UpscaleFactors(row.source, row.rect), row.expected);
  }
}

TEST(UpscaleFactors, TheSmoothStepShrinksByLessThanHalf) {
  for (Size source : {Size{320, 200}, Size{720, 400}}) {
    for (int side = 1; side <= 4000; side += 7) {
      Size k = UpscaleFactors(source, {side, side});
      SCOPED_TRACE(testing::Message() << source.w << "x" << source.h << " to " << side);
      ASSERT_GE(k.w * source.w, side);
      ASSERT_GE(k.h * source.h, side);
      if (side >= source.w) {
        ASSERT_LT(k.w * source.w, 2 * side);
      }
      if (side >= source.h) {
        ASSERT_LT(k.h * source.h, 2 * side);
      }
      ASSERT_LE(k.w * source.w, kMaxUpscaledSide);
      ASSERT_LE(k.h * source.h, kMaxUpscaledSide);
    }
  }
}

TEST(DefaultWindowSize, LargestMultipleOf200LinesInNineTenthsOfTheDesktop) {
  struct Row {
    Size desktop;
    Size expected;
  };
  const Row rows[] = {
      {{1280, 1024}, {1067, 800}},
      {{1920, 1080}, {1067, 800}},
      {{2560, 1440}, {1600, 1200}},
      {{3440, 1440}, {1600, 1200}},
      {{1366, 768}, {800, 600}},
      {{1024, 768}, {800, 600}},
      {{800, 600}, {533, 400}},
      {{640, 480}, {533, 400}},
      {{1080, 1920}, {800, 600}},
      // Smaller than 400 lines allow: the largest 4:3 window that fits.
      {{500, 400}, {450, 338}},
      // Desktop unknown.
      {{0, 0}, {1067, 800}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.desktop.w << "x" << row.desktop.h);
    EXPECT_EQ(DefaultWindowSize(row.desktop), row.expected);
  }
}

}  // namespace
}  // namespace pc
