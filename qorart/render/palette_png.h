#pragma once
// A PNG in palette colours written a band of lines at a time, so that a picture of any height
// needs only the memory of its band: 4 bits a dot for up to 16 colours, 8 for more (or, for a
// picture enlarged smoothly, in RGB). Lines go
// unfiltered: a text screen's lines repeat whole glyph lines and long runs of one colour, which
// the compressor finds as they are, and a filter would only cost time.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "pc/frame.h"

namespace qorart {

class PalettePng {
 public:
  // The tallest picture a PNG may be (its height is a 31-bit number).
  static constexpr std::uint64_t kMaxLines = 0x7FFF'FFFF;

  PalettePng();
  ~PalettePng();
  PalettePng(const PalettePng&) = delete;
  PalettePng& operator=(const PalettePng&) = delete;

  // Starts a picture of `width` x `lines` dots in the colours of `palette` (1 to 256) on `file`.
  // False, with the reason in `error`, when it cannot be one (too tall, no colours).
  bool Start(std::FILE* file, int width, std::uint64_t lines, std::span<const pc::Rgb8> palette,
             std::string& error);
  // The same in RGB, three bytes a dot, for a picture whose colours are no palette's (one
  // enlarged smoothly).
  bool StartRgb(std::FILE* file, int width, std::uint64_t lines, std::string& error);
  // The next lines: `width` colour numbers a line (in RGB, `width` * 3 bytes), line after line.
  bool Write(std::span<const std::uint8_t> dots);
  // After the last line. A picture not finished is not a PNG.
  bool Finish();

 private:
  struct Encoder;
  // A fresh encoder for a picture of `width` x `lines` dots, or none with the reason: what both
  // kinds of picture check and make before their first line.
  static std::unique_ptr<Encoder> NewEncoder(int width, std::uint64_t lines, std::string& error);
  std::unique_ptr<Encoder> encoder_;
};

}  // namespace qorart
