#pragma once
// The picture as a monitor shows it at a size of its own: enlarged by whole multiples, each dot
// repeated (sharp edges, every line as tall as the next), then brought to the size with two
// linear taps on each axis, as the window and the page draw the frame. Lines go in one after the
// other and come out as soon as their taps have come, so a picture of any height needs the
// memory of two of its lines and one of the output's.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "pc/frame.h"

namespace pc {

class ShownPicture {
 public:
  // `width` x `lines` dots of RGB in, `out_width` x `out_lines` out, by way of an enlargement by
  // `factor_x` and `factor_y` (at least 1). Each finished output line goes to `line_out`
  // (out_width * 3 bytes).
  ShownPicture(int width, std::uint64_t lines, int factor_x, int factor_y, int out_width,
               std::uint64_t out_lines,
               std::function<void(std::span<const std::uint8_t>)> line_out);

  // The next input line, width * 3 bytes.
  void Add(std::span<const std::uint8_t> line);
  // After the last input line: the output lines still owed.
  void Finish();

 private:
  // Output line `j`'s taps in the enlarged picture's lines: the first and its weight in 1/65536.
  void Taps(std::uint64_t j, std::uint64_t& first, std::uint32_t& weight_of_next) const;
  void Emit(std::uint64_t j);
  const std::vector<std::uint8_t>& InputLine(std::uint64_t enlarged_line) const;

  int factor_x_, out_width_;
  std::uint64_t lines_, factor_y_, out_lines_;
  std::function<void(std::span<const std::uint8_t>)> line_out_;
  std::vector<std::uint8_t> previous_, current_;  // the last two input lines
  std::uint64_t added_ = 0;                       // input lines so far
  std::uint64_t next_out_ = 0;
  std::vector<std::uint8_t> out_;
  // Each output column's two taps in the input line and the second's weight.
  std::vector<int> column_first_;
  std::vector<std::uint32_t> column_weight_;
};

// The whole of `image` at `out_width` x `out_height`, enlarged first by the factors given.
Image ShowPicture(const Image& image, int factor_x, int factor_y, int out_width, int out_height);

// The smallest whole multiple of `from` that is at least `to` (1 when `to` is smaller).
int EnlargementFor(std::uint64_t from, std::uint64_t to);

}  // namespace pc
