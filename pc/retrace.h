#pragma once
// Vertical retrace: the input status register's bit 3.
//
// Port 0x3DA (colour) or 0x3BA (mono) read: bit 3 is 1 during vertical retrace, bit 0 while the
// display is not showing pixels. Both text mode 3 and mode 0x13 run a 25.175 MHz dot clock over
// 800 x 449 dots: 70.086 frames a second, the retrace pulse two scan lines long at each frame's
// start.
//
// A program polls this bit in a loop. Nothing on the machine changes while it polls, so a read
// that would return what the last one returned first lets the machine idle until the bit changes:
// the loop ends on the host without spinning. A retrace that began since the last read and was
// not yet seen reads as 1 once, as a polling loop on the real card would have caught it; so a
// host whose sleeps overshoot the short pulse never loses a frame.

#include <cstdint>
#include <functional>

namespace pc {

class Retrace {
 public:
  static constexpr std::uint64_t kDotsPerFrame = 800ull * 449ull;
  static constexpr std::uint64_t kDotClockHz = 25'175'000ull;
  static constexpr std::uint64_t kPulseDots = 2ull * 800ull;

  // Start of frame `n` in microseconds (rounded up, so that the pulse has begun at that time).
  static std::uint64_t FrameStartUs(std::uint64_t n);
  // The frame in progress at `t_us`.
  static std::uint64_t FrameAt(std::uint64_t t_us);
  static bool IsInPulse(std::uint64_t t_us);

  // `now` gives machine time; `idle_until` lets it pass.
  Retrace(std::function<std::uint64_t()> now, std::function<void(std::uint64_t)> idle_until)
      : now_(std::move(now)), idle_until_(std::move(idle_until)) {}

  std::uint8_t ReadStatus();

 private:
  std::uint8_t Sample();
  std::function<std::uint64_t()> now_;
  std::function<void(std::uint64_t)> idle_until_;
  bool has_read_ = false;
  bool last_bit_ = false;
  std::uint64_t last_frame_ = 0;
};

}  // namespace pc
