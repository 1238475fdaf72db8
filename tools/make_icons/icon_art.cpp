#include "tools/make_icons/icon_art.h"

#include <algorithm>

namespace icon {

Box LogoBox(const logo::Picture& picture) {
  int left = logo::kWidth, top = logo::kHeight, right = -1, bottom = -1;
  for (int y = 0; y < logo::kHeight; ++y) {
    for (int x = 0; x < logo::kWidth; ++x) {
      if (picture.pixels[static_cast<std::size_t>(y * logo::kWidth + x)] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

Icon MakeIcon(const logo::Picture& picture, const Box& box, int size) {
  Icon icon{size, std::vector<Rgba>(static_cast<std::size_t>(size) * size)};
  // Icon pixels per picture pixel across and down: the box's longer displayed side fills the
  // square.
  const double shown_height = box.height * kPixelAspect;
  const double scale = size / std::max<double>(box.width, shown_height);
  const double across = scale, down = scale * kPixelAspect;
  const double left = (size - box.width * across) / 2;
  const double top = (size - box.height * down) / 2;
  for (int ty = 0; ty < size; ++ty) {
    for (int tx = 0; tx < size; ++tx) {
      // The icon pixel as a rectangle of picture pixels, from the box's corner.
      const double x0 = (tx - left) / across, x1 = (tx + 1 - left) / across;
      const double y0 = (ty - top) / down, y1 = (ty + 1 - top) / down;
      double covered = 0, sum[3] = {0, 0, 0};
      const int first_y = std::max(0, static_cast<int>(y0) - 1);
      const int last_y = std::min(box.height - 1, static_cast<int>(y1) + 1);
      const int first_x = std::max(0, static_cast<int>(x0) - 1);
      const int last_x = std::min(box.width - 1, static_cast<int>(x1) + 1);
      for (int sy = first_y; sy <= last_y; ++sy) {
        const double h = std::min<double>(y1, sy + 1) - std::max<double>(y0, sy);
        if (h <= 0) continue;
        for (int sx = first_x; sx <= last_x; ++sx) {
          const double w = std::min<double>(x1, sx + 1) - std::max<double>(x0, sx);
          if (w <= 0) continue;
          const std::size_t at =
              static_cast<std::size_t>((box.top + sy) * logo::kWidth + box.left + sx);
          const std::uint8_t index = picture.pixels[at];
          if (index == 0) continue;
          const double area = w * h;
          covered += area;
          for (int c = 0; c < 3; ++c) {
            const int six_bit = picture.palette[static_cast<std::size_t>(index * 3 + c)];
            sum[c] += area * ((six_bit * 255 + 31) / 63);
          }
        }
      }
      if (covered <= 0) continue;
      const double pixel_area = (x1 - x0) * (y1 - y0);
      auto byte = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
      };
      icon.pixels[static_cast<std::size_t>(ty) * size + tx] = {
          byte(sum[0] / covered), byte(sum[1] / covered), byte(sum[2] / covered),
          byte(255 * covered / pixel_area)};
    }
  }
  return icon;
}

}  // namespace icon
