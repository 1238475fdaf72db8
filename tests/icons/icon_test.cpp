// The icons: the logo's box scaled into a square, each icon pixel the area-weighted average of
// the picture pixels it covers, the background transparent.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/make_icons/icon_art.h"

namespace {

// A picture with one rectangle of palette index 200 in colour (63, 32, 0).
logo::Picture Rectangle(int left, int top, int width, int height) {
  logo::Picture p;
  p.palette[200 * 3] = 63;
  p.palette[200 * 3 + 1] = 32;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) p.pixels[static_cast<std::size_t>(y * 320 + x)] = 200;
  return p;
}

double Coverage(const icon::Icon& image) {
  double sum = 0;
  for (const icon::Rgba& px : image.pixels) sum += px.a / 255.0;
  return sum;
}

TEST(Icons, TheBoxKeepsItsShownShapeCentredAndEveryCoveredPixelHasItsColour) {
  struct Row {
    int width, height;  // of the rectangle, in screen pixels
    int size;
  };
  // 100 wide and 50 high shows as 100 x 60; 50 x 100 shows as 50 x 120.
  const Row rows[] = {{100, 50, 16}, {100, 50, 48}, {100, 50, 256}, {50, 100, 32}, {37, 41, 22}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " in " +
                 std::to_string(row.size));
    const logo::Picture picture = Rectangle(10, 20, row.width, row.height);
    const icon::Box box = icon::LogoBox(picture);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.width, row.width);
    EXPECT_EQ(box.height, row.height);
    const icon::Icon image = icon::MakeIcon(picture, box, row.size);
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(row.size * row.size));
    // The shown rectangle, scaled so its longer side fills the square.
    const double shown_w = row.width, shown_h = row.height * icon::kPixelAspect;
    const double scale = row.size / std::max(shown_w, shown_h);
    const double w = shown_w * scale, h = shown_h * scale;
    EXPECT_NEAR(Coverage(image), w * h, row.size * 2 / 255.0 + 1e-9);
    for (int y = 0; y < row.size; ++y) {
      for (int x = 0; x < row.size; ++x) {
        const icon::Rgba px = image.at(x, y);
        // Inside the centred rectangle opaque, outside it clear, on its edge partly covered.
        const double x0 = (row.size - w) / 2, y0 = (row.size - h) / 2;
        const bool inside = x >= x0 && x + 1 <= x0 + w && y >= y0 && y + 1 <= y0 + h;
        const bool outside = x + 1 <= x0 || x >= x0 + w || y + 1 <= y0 || y >= y0 + h;
        if (inside) {
          EXPECT_EQ(px.a, 255) << x << "," << y;
        }
        if (outside) {
          EXPECT_EQ(px, icon::Rgba{}) << x << "," << y;
        }
        if (px.a > 0) {
          EXPECT_EQ(px, (icon::Rgba{255, 130, 0, px.a})) << x << "," << y;
        }
      }
    }
  }
}

TEST(Icons, TheLogoFillsTheSquareAcrossAndItsCornersAreClear) {
  const logo::Picture picture = logo::DrawLogo();
  const icon::Box box = icon::LogoBox(picture);
  // The logo keeps to its area of the start-up screen.
  EXPECT_GE(box.left, logo::kLogoLeft);
  EXPECT_LE(box.left + box.width, logo::kLogoRight);
  EXPECT_LE(box.top + box.height, logo::kLogoBottom);
  for (int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    const icon::Icon image = icon::MakeIcon(picture, box, size);
    // Wider than tall when shown: some pixel of the first and of the last column is covered.
    bool left = false, right = false;
    for (int y = 0; y < size; ++y) {
      left = left || image.at(0, y).a > 0;
      right = right || image.at(size - 1, y).a > 0;
    }
    EXPECT_TRUE(left && right);
    EXPECT_EQ(image.at(0, 0).a, 0);
    EXPECT_EQ(image.at(size - 1, size - 1).a, 0);
    // The same drawing gives the same bytes.
    EXPECT_EQ(icon::MakeIcon(picture, box, size).pixels, image.pixels);
  }
}

}  // namespace
