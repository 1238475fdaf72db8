// Writes the PCX file of the logo: header fields, run-length lines and the closing palette.

#include "tools/make_logo/pcx_file.h"

#include <cstddef>

namespace logo {
namespace {

constexpr int kMaxRun = 63;

void PutWord(std::vector<std::uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Encodes pixels [begin, end) of one line.
void EncodeSpan(const std::uint8_t* line, int begin, int end, std::vector<std::uint8_t>& out) {
  int x = begin;
  while (x < end) {
    const std::uint8_t value = line[x];
    int run = 1;
    while (x + run < end && run < kMaxRun && line[x + run] == value) ++run;
    if (run > 1 || value >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 + run));
    out.push_back(value);
    x += run;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeRuns(const Picture& picture) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* line = &picture.pixels[static_cast<std::size_t>(y * kWidth)];
    // The left margin goes out as its own run so that the data opens with the count byte of a
    // black run: the loader skips that byte and keeps its value byte as a pixel.
    EncodeSpan(line, 0, kLogoLeft, out);
    EncodeSpan(line, kLogoLeft, kLogoRight, out);
    EncodeSpan(line, kLogoRight, kWidth, out);
  }
  return out;
}

std::vector<std::uint8_t> EncodePcx(const Picture& picture) {
  std::vector<std::uint8_t> out(128, 0);
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version: 256-colour palette at the end
  out[2] = 1;   // run-length encoding
  out[3] = 8;   // bits per pixel
  PutWord(out, 4, 0);
  PutWord(out, 6, 0);
  PutWord(out, 8, kWidth - 1);
  PutWord(out, 10, kHeight - 1);
  PutWord(out, 12, kWidth);  // resolution
  PutWord(out, 14, kHeight);
  // 16 to 63: the 16-colour palette, unused; 64: reserved.
  out[65] = 1;  // one plane
  PutWord(out, 66, kWidth);
  PutWord(out, 68, 1);  // palette information: colour
  PutWord(out, 70, kWidth);
  PutWord(out, 72, kHeight);
  // 74 to 127: filler.

  const std::vector<std::uint8_t> runs = EncodeRuns(picture);
  out.insert(out.end(), runs.begin(), runs.end());
  out.push_back(0x0C);
  for (std::uint8_t component : picture.palette)
    out.push_back(static_cast<std::uint8_t>(component * 4));
  return out;
}

}  // namespace logo
