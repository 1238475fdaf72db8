#pragma once
// The size of a render's picture (`--scale N`, `--aspect dos`): the screen's own dots, each
// repeated N times each way, or the 4:3 picture a VGA monitor shows and the window draws, whose
// 720x400 (or any height of whole-piece rows) is enlarged by whole multiples and brought to 4:3
// smoothly (pc/shown_picture.h). The lines go through as they come, so a whole piece of any
// height still needs only a band of them.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "pc/frame.h"
#include "qorart/render/palette_png.h"

namespace pc {
class ShownPicture;
}

namespace qorart {

struct PictureShape {
  static constexpr int kMostScale = 8;
  int scale = 1;               // whole multiples, 1 to kMostScale
  bool is_dos_aspect = false;  // 4:3, as the window shows the 720x400 screen
};

// The lines a picture of `lines` screen lines has in `shape`, 720 dots a line at scale 1.
std::uint64_t ShapedLines(std::uint64_t lines, const PictureShape& shape);

// A palette PNG, or for the 4:3 picture an RGB one, taking the screen's lines in palette colours.
class ShapedPng {
 public:
  explicit ShapedPng(PictureShape shape);
  ~ShapedPng();
  ShapedPng(const ShapedPng&) = delete;
  ShapedPng& operator=(const ShapedPng&) = delete;

  // As PalettePng::Start, with the screen's `width` and `lines`.
  bool Start(std::FILE* file, int width, std::uint64_t lines, std::span<const pc::Rgb8> palette,
             std::string& error);
  bool Write(std::span<const std::uint8_t> dots);
  bool Finish();

 private:
  PictureShape shape_;
  PalettePng png_;
  int width_ = 0;
  std::vector<pc::Rgb8> palette_;
  std::vector<std::uint8_t> line_;  // one line enlarged, or in RGB
  std::unique_ptr<pc::ShownPicture> shown_;
  bool is_written_ = true;
};

}  // namespace qorart
