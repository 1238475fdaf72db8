// Replays the program's picture loader over the file, and writes the screen it leaves as a PNG
// through libpng.

#include "tools/make_logo/screen_preview.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace logo {
namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kPaletteBytes = 769;  // marker and 256 entries
constexpr std::size_t kLeadingZeros = 60;

}  // namespace

LoadedScreen LoadAsTheProgramDoes(const std::vector<std::uint8_t>& file) {
  LoadedScreen screen;
  if (file.size() < kHeaderBytes + kPaletteBytes + kLeadingZeros) return screen;
  screen.input_length = file.size() - kHeaderBytes - kPaletteBytes;
  std::vector<std::uint8_t> input(screen.input_length, 0);
  std::memcpy(&input[kLeadingZeros], &file[kHeaderBytes + 1], screen.input_length - kLeadingZeros);

  std::size_t at = 0;
  for (std::uint8_t b : input) {
    std::size_t count = 0;
    if (screen.pending_count > 0) {
      count = static_cast<std::size_t>(screen.pending_count);
      screen.pending_count = 0;
    } else if (b < 0xC0) {
      count = 1;
    } else {
      screen.pending_count = b - 0xC0;
      continue;
    }
    if (at + count > screen.pixels.size()) {
      screen.overran = true;
      count = screen.pixels.size() - at;
    }
    std::memset(&screen.pixels[at], b, count);
    at += count;
  }
  screen.pixels_written = at;
  return screen;
}

bool WriteScreenPng(const std::string& path, const LoadedScreen& screen,
                    const std::vector<std::uint8_t>& file) {
  constexpr int kWidth = 320, kHeight = 200;
  const std::size_t palette_at = file.size() - 768;
  std::vector<png_byte> rgb(static_cast<std::size_t>(kWidth * kHeight * 3));
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      const int six_bit = file[palette_at + 3 * screen.pixels[i] + c] / 4;
      rgb[3 * i + c] = static_cast<png_byte>((six_bit * 255 + 31) / 63);
    }
  }

  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y)
    png_write_row(png, &rgb[static_cast<std::size_t>(y * kWidth * 3)]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace logo
