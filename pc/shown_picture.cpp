// The picture at a size of its own (shown_picture.h).
#include "pc/shown_picture.h"

#include <algorithm>

namespace pc {

namespace {

// A tap's place: the centre of output dot `j` of `out` in the `in` dots of the enlarged picture,
// in 1/65536 of a dot, less half a dot, held at the first and last dot.
void Place(std::uint64_t j, std::uint64_t in, std::uint64_t out, std::uint64_t& first,
           std::uint32_t& weight_of_next) {
  // (j + 1/2) * in / out - 1/2, in 65536ths; in 128 bits, as a tall picture's line numbers
  // times its height pass 64.
  __extension__ using Wide = unsigned __int128;
  const auto centre =
      static_cast<std::int64_t>((Wide{2 * j + 1} * in * 65536) / (Wide{2} * out)) - 32768;
  if (centre <= 0) {
    first = 0;
    weight_of_next = 0;
    return;
  }
  first = static_cast<std::uint64_t>(centre) >> 16;
  weight_of_next = static_cast<std::uint32_t>(centre & 0xFFFF);
  if (first + 1 >= in) {
    first = in - 1;
    weight_of_next = 0;
  }
}

}  // namespace

ShownPicture::ShownPicture(int width, std::uint64_t lines, int factor_x, int factor_y,
                           int out_width, std::uint64_t out_lines,
                           std::function<void(std::span<const std::uint8_t>)> line_out)
    : factor_x_(std::max(factor_x, 1)),
      out_width_(out_width),
      lines_(lines),
      factor_y_(static_cast<std::uint64_t>(std::max(factor_y, 1))),
      out_lines_(out_lines),
      line_out_(std::move(line_out)),
      out_(static_cast<std::size_t>(out_width) * 3),
      column_first_(static_cast<std::size_t>(out_width)),
      column_weight_(static_cast<std::size_t>(out_width)) {
  const std::uint64_t enlarged = static_cast<std::uint64_t>(width) * factor_x_;
  for (int x = 0; x < out_width; ++x) {
    std::uint64_t first;
    std::uint32_t weight;
    Place(static_cast<std::uint64_t>(x), enlarged, static_cast<std::uint64_t>(out_width), first,
          weight);
    column_first_[static_cast<std::size_t>(x)] = static_cast<int>(first);
    column_weight_[static_cast<std::size_t>(x)] = weight;
  }
}

void ShownPicture::Taps(std::uint64_t j, std::uint64_t& first,
                        std::uint32_t& weight_of_next) const {
  Place(j, lines_ * factor_y_, out_lines_, first, weight_of_next);
}

const std::vector<std::uint8_t>& ShownPicture::InputLine(std::uint64_t enlarged_line) const {
  // Only the last two input lines are kept: the taps of an output line are never further back.
  return enlarged_line / factor_y_ + 1 == added_ ? current_ : previous_;
}

void ShownPicture::Add(std::span<const std::uint8_t> line) {
  previous_.swap(current_);
  current_.assign(line.begin(), line.end());
  ++added_;
  // Every output line whose second tap is in the input so far.
  while (next_out_ < out_lines_) {
    std::uint64_t first;
    std::uint32_t weight;
    Taps(next_out_, first, weight);
    const std::uint64_t needed = (weight == 0 ? first : first + 1) / factor_y_ + 1;
    if (needed > added_) break;
    Emit(next_out_++);
  }
}

void ShownPicture::Finish() {
  while (next_out_ < out_lines_) Emit(next_out_++);
}

void ShownPicture::Emit(std::uint64_t j) {
  std::uint64_t first;
  std::uint32_t weight;
  Taps(j, first, weight);
  const std::vector<std::uint8_t>& a = InputLine(first);
  const std::vector<std::uint8_t>& b = weight == 0 ? a : InputLine(first + 1);
  for (int x = 0; x < out_width_; ++x) {
    const auto ux = static_cast<std::size_t>(x);
    const int column = column_first_[ux];
    const std::uint32_t wx = column_weight_[ux];
    const auto at = [&](int enlarged_column) {
      return static_cast<std::size_t>(enlarged_column / factor_x_) * 3;
    };
    const std::size_t c0 = at(column);
    const std::size_t c1 = wx == 0 ? c0 : at(column + 1);
    for (int k = 0; k < 3; ++k) {
      const auto uk = static_cast<std::size_t>(k);
      const std::uint64_t top = a[c0 + uk] * (65536u - wx) + a[c1 + uk] * wx;
      const std::uint64_t bottom = b[c0 + uk] * (65536u - wx) + b[c1 + uk] * wx;
      const std::uint64_t v = top * (65536u - weight) + bottom * weight;
      // Rounded to the nearest of 256 levels.
      out_[ux * 3 + uk] = static_cast<std::uint8_t>((v + (std::uint64_t{1} << 31)) >> 32);
    }
  }
  line_out_(out_);
}

Image ShowPicture(const Image& image, int factor_x, int factor_y, int out_width, int out_height) {
  Image out;
  out.width = out_width;
  out.height = out_height;
  out.rgb.reserve(static_cast<std::size_t>(out_width) * static_cast<std::size_t>(out_height) * 3);
  ShownPicture shown(image.width, static_cast<std::uint64_t>(image.height), factor_x, factor_y,
                     out_width, static_cast<std::uint64_t>(out_height),
                     [&](std::span<const std::uint8_t> line) {
                       out.rgb.insert(out.rgb.end(), line.begin(), line.end());
                     });
  const std::size_t line = static_cast<std::size_t>(image.width) * 3;
  for (int y = 0; y < image.height; ++y)
    shown.Add(std::span(image.rgb).subspan(static_cast<std::size_t>(y) * line, line));
  shown.Finish();
  return out;
}

int EnlargementFor(std::uint64_t from, std::uint64_t to) {
  if (from == 0 || to <= from) return 1;
  return static_cast<int>((to + from - 1) / from);
}

}  // namespace pc
