// The chart's layout, its two files, and reading the cells of its pictures.

#include "tools/fontcheck/chart.h"

#include <png.h>

namespace fontcheck {
namespace {

constexpr std::uint8_t kAttribute = 0x07;  // light grey on black
constexpr int kColumns = 80;

}  // namespace

Cell CellOf(int code) {
  return {4 + 2 * (code % 16), 2 + code / 16};
}

bool ConsoleActsOn(int code) {
  switch (code) {
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0D:
    case 0x1A:
    case 0x1B:
      return true;
    default:
      return false;
  }
}

bool HasDots(int code) {
  return code != 0x00 && code != 0x20 && code != 0xFF;
}

bool Compared(int code) {
  return HasDots(code) && !ConsoleActsOn(code);
}

std::string ScreenChart() {
  std::string screen;
  for (int i = 0; i < kColumns * kChartRows; ++i) {
    screen += ' ';
    screen += static_cast<char>(kAttribute);
  }
  for (int code = 0; code < 256; ++code) {
    Cell cell = CellOf(code);
    screen[static_cast<std::size_t>((cell.row * kColumns + cell.column) * 2)] =
        static_cast<char>(code);
  }
  return screen;
}

std::string AnsiChart() {
  std::string text = "\x1b[0m\x1b[2J";
  for (int code = 0; code < 256; ++code) {
    if (ConsoleActsOn(code)) continue;
    Cell cell = CellOf(code);
    text += "\x1b[" + std::to_string(cell.row + 1) + ";" + std::to_string(cell.column + 1) + "H";
    text += static_cast<char>(code);
  }
  text += "\x1b[" + std::to_string(CellOf(255).row + 3) + ";1H";
  return text;
}

bool ReadPicture(const std::string& path, Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.lit.assign(
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), false);
  // Dark grey is 0x55 in each component; anything brighter is the characters' light grey.
  constexpr int kDarkGrey = 0x55;
  for (std::size_t i = 0; i < picture.lit.size(); ++i) {
    int sum = pixels[i * 3] + pixels[i * 3 + 1] + pixels[i * 3 + 2];
    picture.lit[i] = sum > 3 * kDarkGrey;
  }
  return true;
}

bool FitsChart(const Picture& picture, int height) {
  return picture.width == kColumns * kCellWidth && picture.height >= (CellOf(255).row + 1) * height;
}

std::vector<std::uint16_t> CellDots(const Picture& picture, int code, int height) {
  if (!FitsChart(picture, height)) return {};
  Cell cell = CellOf(code);
  std::vector<std::uint16_t> rows;
  for (int y = 0; y < height; ++y) {
    std::uint16_t bits = 0;
    for (int x = 0; x < kCellWidth; ++x) {
      if (picture.Lit(cell.column * kCellWidth + x, cell.row * height + y)) {
        bits = static_cast<std::uint16_t>(bits | (0x100 >> x));
      }
    }
    rows.push_back(bits);
  }
  return rows;
}

}  // namespace fontcheck
