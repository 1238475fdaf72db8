// Replays the program's picture loader over the file, and writes the screen it leaves as a PNG
// through the tools' PNG writer.

#include "tools/make_logo/screen_preview.h"

#include <cstring>

#include "tools/png_out/png_out.h"

namespace logo {
namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kPaletteBytes = 769;  // marker and 256 entries
constexpr std::size_t kLeadingZeros = 60;

}  // namespace

LoadedScreen LoadAsTheProgramDoes(const std::vector<std::uint8_t>& file) {
  LoadedScreen screen;
  // A file too short for header, palette and the 60 zeros gives a blank screen; past this test the
  // subtraction below cannot wrap around.
  if (file.size() < kHeaderBytes + kPaletteBytes + kLeadingZeros) return screen;
  screen.input_length = file.size() - kHeaderBytes - kPaletteBytes;
  std::vector<std::uint8_t> input(screen.input_length, 0);
  // The input is only as long as the run-length data, so with 60 zeros in front and the first data
  // byte skipped, the last 59 data bytes drop out.
  std::memcpy(&input[kLeadingZeros], &file[kHeaderBytes + 1], screen.input_length - kLeadingZeros);

  std::size_t at = 0;
  for (std::uint8_t b : input) {
    std::size_t count = 0;
    // Tested first, because the byte after a count is a value even from 0xC0 up: C2 C5 writes two
    // pixels of C5.
    if (screen.pending_count > 0) {
      count = static_cast<std::size_t>(screen.pending_count);
      screen.pending_count = 0;
    } else if (b < 0xC0) {
      count = 1;
    } else {
      screen.pending_count = b - 0xC0;
      continue;
    }
    // A run too long is cut to the room left, and the flag records it.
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
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth * kHeight * 3));
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      // The division undoes the scaling by 4 in EncodePcx, and the 31 rounds to nearest: a stored
      // 128 is 32, which becomes 130, not 129.
      const int six_bit = file[palette_at + 3 * screen.pixels[i] + c] / 4;
      rgb[3 * i + c] = static_cast<std::uint8_t>((six_bit * 255 + 31) / 63);
    }
  }

  return png_out::WritePng(path, kWidth, kHeight, /*has_alpha=*/false, rgb.data());
}

}  // namespace logo
