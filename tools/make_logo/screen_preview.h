#pragma once
// What the screen shows after the program has loaded the picture file, and that screen as a PNG.
//
// The loader reads no header: its input is 60 zero bytes followed by the run-length data from
// its second byte on, as many bytes as the file has less its header and its palette. So the
// picture lands 8 pixels right of its stored place and the last run-length bytes are never read.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace logo {

struct LoadedScreen {
  std::array<std::uint8_t, 64000> pixels{};  // the frame buffer, 0 where nothing was written
  std::size_t input_length = 0;              // bytes the loader decodes
  std::size_t pixels_written = 0;
  int pending_count = 0;  // the run count the input ended on, never applied
  bool overran = false;   // the input would have written past the frame buffer
};

LoadedScreen LoadAsTheProgramDoes(const std::vector<std::uint8_t>& file);

// Writes the screen as a 320x200 RGB PNG, each 6-bit component c as (c * 255 + 31) / 63, the
// colours taken from the file's palette. Returns false when the file cannot be written.
bool WriteScreenPng(const std::string& path, const LoadedScreen& screen,
                    const std::vector<std::uint8_t>& file);

}  // namespace logo
