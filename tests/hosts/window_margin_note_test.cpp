// The note beside the picture in full screen: which bar takes it, at what size, and its dots.

#include <gtest/gtest.h>

#include "hosts/window/margin_note.h"
#include "pc/fonts/fonts.h"

namespace pc {
namespace {

const std::string kNote = "117 rows above; Shift+PgUp or the wheel looks back";

TEST(PlaceMarginNote, TheLargerBarTakesItAtTheLargestSizeThatFits) {
  struct Row {
    const char* name;
    Size output;
    MarginNote expected;
  };
  const Row rows[] = {
      // 16:9: bars of 240 at the sides; 14 characters a line at twice the size.
      {"1920x1080: wrapped in the left bar",
       {1920, 1080},
       {{8, 8, 208, 160}, 2, {"117 rows", "above;", "Shift+PgUp or", "the wheel", "looks back"}}},
      // 5:4: 32 above and below; one line at the font's size, below the picture.
      {"1280x1024: one line below", {1280, 1024}, {{8, 1000, 400, 16}, 1, {kNote}}},
      // Room for twice the size below: 1280x1200 leaves 120 above and below.
      {"1280x1200: one line twice the size", {1280, 1200}, {{8, 1088, 800, 32}, 2, {kNote}}},
      {"4:3: no bar, no note", {1024, 768}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Rect picture = PictureRect(row.output, 400);
    const MarginNote got = PlaceMarginNote(row.output, picture, kNote);
    EXPECT_EQ(got.lines, row.expected.lines);
    EXPECT_EQ(got.scale, row.expected.scale);
    EXPECT_EQ(got.rect, row.expected.rect);
    if (got.rect.w == 0) continue;
    // Inside the output, clear of the picture.
    EXPECT_GE(got.rect.x, 0);
    EXPECT_LE(got.rect.y + got.rect.h, row.output.h);
    const bool is_clear = got.rect.x + got.rect.w <= picture.x ||
                          got.rect.y + got.rect.h <= picture.y ||
                          got.rect.y >= picture.y + picture.h;
    EXPECT_TRUE(is_clear);
  }
  EXPECT_EQ(PlaceMarginNote({1920, 1080}, PictureRect({1920, 1080}, 400), ""), MarginNote{});
}

TEST(DrawMarginNote, EachDotOfTheFontAsAGreySquare) {
  const MarginNote note{{0, 0, 16, 32}, 2, {"A"}};
  const std::vector<std::uint32_t> pixels = DrawMarginNote(note);
  ASSERT_EQ(pixels.size(), 16u * 32u);
  const auto& font = Font8x16();
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool is_dot = (font['A' * 16 + y / 2] & (0x80 >> (x / 2))) != 0;
      EXPECT_EQ(pixels[static_cast<std::size_t>(y) * 16 + x], is_dot ? 0xFFAAAAAAu : 0xFF000000u)
          << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace pc
