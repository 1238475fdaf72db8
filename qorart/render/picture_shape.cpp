// The size of a render's picture (picture_shape.h).
#include "qorart/render/picture_shape.h"

#include "pc/shown_picture.h"

namespace qorart {

namespace {

// The 4:3 picture of the 720x400 screen is 540 lines for its 400.
constexpr std::uint64_t kDosAspectNumerator = 27;
// 540/400 in lowest terms, kept as two integers so that ShapedLines needs no floating point.
constexpr std::uint64_t kDosAspectDenominator = 20;

}  // namespace

std::uint64_t ShapedLines(std::uint64_t lines, const PictureShape& shape) {
  const std::uint64_t scaled = lines * static_cast<std::uint64_t>(shape.scale);
  if (!shape.is_dos_aspect) return scaled;
  // Adding half the denominator rounds to the nearest line: 400 lines give 10810 / 20 = 540, and
  // 25 lines give 685 / 20 = 34 (33.75 exactly).
  return (scaled * kDosAspectNumerator + kDosAspectDenominator / 2) / kDosAspectDenominator;
}

ShapedPng::ShapedPng(PictureShape shape) : shape_(shape) {}
ShapedPng::~ShapedPng() = default;

bool ShapedPng::Start(std::FILE* file, int width, std::uint64_t lines,
                      std::span<const pc::Rgb8> palette, std::string& error) {
  width_ = width;
  const int out_width = width * shape_.scale;
  const std::uint64_t out_lines = ShapedLines(lines, shape_);
  if (!shape_.is_dos_aspect) {
    line_.resize(static_cast<std::size_t>(out_width));
    return png_.Start(file, out_width, out_lines, palette, error);
  }
  // Copied because Write looks colours up after Start has returned, when the caller's span may be
  // gone.
  palette_.assign(palette.begin(), palette.end());
  line_.resize(static_cast<std::size_t>(width) * 3);
  shown_ = std::make_unique<pc::ShownPicture>(width, lines, shape_.scale,
                                              pc::EnlargementFor(lines, out_lines), out_width,
                                              out_lines, [this](std::span<const std::uint8_t> out) {
                                                // The callback returns nothing, so a failed write is
                                                // remembered here, and Write and Finish report it.
                                                if (!png_.Write(out)) is_written_ = false;
                                              });
  return png_.StartRgb(file, out_width, out_lines, error);
}

bool ShapedPng::Write(std::span<const std::uint8_t> dots) {
  const auto width = static_cast<std::size_t>(width_);
  // Nothing to reshape: the colour numbers go straight to the encoder.
  if (shape_.scale == 1 && !shape_.is_dos_aspect) return png_.Write(dots);
  for (std::size_t at = 0; at + width <= dots.size(); at += width) {
    const std::uint8_t* line = dots.data() + at;
    if (shown_) {
      for (std::size_t x = 0; x < width; ++x) {
        // A colour number beyond the palette is drawn as colour 0.
        const pc::Rgb8 c = palette_[line[x] < palette_.size() ? line[x] : 0];
        line_[3 * x] = c.red;
        line_[3 * x + 1] = c.green;
        line_[3 * x + 2] = c.blue;
      }
      shown_->Add(line_);
      continue;
    }
    // Each dot and each line repeated.
    const auto n = static_cast<std::size_t>(shape_.scale);
    for (std::size_t x = 0; x < width; ++x)
      for (std::size_t k = 0; k < n; ++k) line_[x * n + k] = line[x];
    for (std::size_t k = 0; k < n; ++k)
      if (!png_.Write(line_)) return false;
  }
  return is_written_;
}

bool ShapedPng::Finish() {
  // Comes first because lines still held back would reach png_ through the callback, which may
  // clear is_written_, and png_.Finish refuses a picture that is short of lines.
  if (shown_) shown_->Finish();
  return is_written_ && png_.Finish();
}

}  // namespace qorart
