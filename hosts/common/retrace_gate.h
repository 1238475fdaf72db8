#pragma once
// One look at the screen per retrace.
//
// A live host is asked for a picture at every service point, far more often than the PC's screen
// can change on its own: the display shows a new frame only at a retrace. The gate lets a host
// look once per display frame; asked again within the same frame, it notes that a look is due at
// the next retrace, which the host then waits for.

#include <cstdint>
#include <limits>
#include <optional>

#include "pc/retrace.h"

namespace pc {

class RetraceGate {
 public:
  static constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

  // The display frame at `now_us` when it is one not looked at yet; nothing when it was, and
  // a look is then due at the next retrace.
  std::optional<std::uint64_t> Open(std::uint64_t now_us) {
    const std::uint64_t frame = Retrace::FrameAt(now_us);
    if (frame == checked_frame_) {
      is_check_due_ = true;
      return std::nullopt;
    }
    checked_frame_ = frame;
    is_check_due_ = false;
    return frame;
  }

  // The picture changed without a retrace (a history move, a resize, the program's end): the next
  // look goes ahead whatever the frame.
  void Reopen() { checked_frame_ = kNever; }

  // Whether a look that waited for a retrace may now be taken.
  bool IsDue(std::uint64_t now_us) const {
    return is_check_due_ && Retrace::FrameAt(now_us) != checked_frame_;
  }

  // When the host must wake to take the look it is waiting for (kNever when none waits).
  std::uint64_t NextWakeUs() const {
    return is_check_due_ ? Retrace::FrameStartUs(checked_frame_ + 1) : kNever;
  }

 private:
  std::uint64_t checked_frame_ = kNever;
  bool is_check_due_ = false;
};

}  // namespace pc
