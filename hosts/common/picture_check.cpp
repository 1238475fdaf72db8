/*
 * Compares first the captured inputs and then the composed pixels, swapping buffers rather than
 * copying.
 */
#include "hosts/common/picture_check.h"

#include <utility>

#include "pc/retrace.h"

namespace pc {

template <class Picture>
bool PictureCheckOf<Picture>::Look(const Vga& vga, std::uint64_t frame) {
  next_state_.Capture(vga, frame);
  const auto phase_frame = next_state_.NextPhaseChange(frame);
  // Set before the early returns, so that a look that finds nothing new still moves the time on.
  phase_change_us_ = phase_frame ? Retrace::FrameStartUs(*phase_frame) : kNever;
  if (next_state_ == state_) return false;
  std::swap(state_, next_state_);
  ComposeFrame(vga, frame, composed_);
  if (composed_ == shown_) return false;
  std::swap(shown_, composed_);
  return true;
}

template class PictureCheckOf<Image>;
template class PictureCheckOf<RgbaImage>;

}  // namespace pc
