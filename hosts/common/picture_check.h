#pragma once
// Whether the picture changed since the frame last shown, told cheaply (picture_state.h says how),
// for the hosts that show the composed frame as pixels: the window and the web page. Each keeps
// only what it does with a new frame.

#include <cstdint>
#include <limits>

#include "hosts/common/picture_state.h"
#include "pc/frame.h"
#include "pc/vga.h"

namespace pc {

// `Picture` is the frame as the host presents it: an Image (RGB) or an RgbaImage, each composed by
// its ComposeFrame.
template <class Picture>
class PictureCheckOf {
 public:
  static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

  // Takes the picture's inputs from `vga` at display frame `frame` and composes the frame only when
  // they changed. True when the composed frame differs from the one shown: shown() is then the new
  // frame, for the host to present.
  bool Look(const Vga& vga, std::uint64_t frame);

  // When the picture may next change by time alone (a blink phase that shows), or kNever.
  std::uint64_t phase_change_us() const { return phase_change_us_; }

  const Picture& shown() const { return shown_; }

 private:
  PictureState state_;
  PictureState next_state_;
  Picture shown_;
  Picture composed_;
  std::uint64_t phase_change_us_ = kNever;
};

extern template class PictureCheckOf<Image>;
extern template class PictureCheckOf<RgbaImage>;
using PictureCheck = PictureCheckOf<Image>;

}  // namespace pc
