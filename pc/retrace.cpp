#include "pc/retrace.h"

namespace pc {

std::uint64_t Retrace::FrameStartUs(std::uint64_t n) {
  // n * dots * 1e6 / clock, rounded up; fits in 64 bits for centuries of frames.
  return (n * kDotsPerFrame * 1'000'000ull + kDotClockHz - 1) / kDotClockHz;
}

std::uint64_t Retrace::FrameAt(std::uint64_t t_us) {
  std::uint64_t n = t_us * kDotClockHz / (kDotsPerFrame * 1'000'000ull);
  while (FrameStartUs(n + 1) <= t_us) ++n;
  while (n > 0 && FrameStartUs(n) > t_us) --n;
  return n;
}

bool Retrace::IsInPulse(std::uint64_t t_us) {
  std::uint64_t n = FrameAt(t_us);
  std::uint64_t pulse_end = FrameStartUs(n) + (kPulseDots * 1'000'000ull) / kDotClockHz;
  return t_us < pulse_end;
}

std::uint8_t Retrace::Sample() {
  std::uint64_t t = now_();
  std::uint64_t frame = FrameAt(t);
  bool bit = IsInPulse(t);
  // A pulse that began since the last read and was missed reads as seen once.
  if (has_read_ && !last_bit_ && frame > last_frame_) bit = true;
  has_read_ = true;
  last_bit_ = bit;
  last_frame_ = frame;
  return bit ? 0x09 : 0x00;
}

std::uint8_t Retrace::ReadStatus() {
  if (has_read_) {
    // The reading would repeat itself: idle until the bit changes.
    std::uint64_t t = now_();
    std::uint64_t frame = FrameAt(t);
    bool missed = !last_bit_ && frame > last_frame_;
    if (!missed && IsInPulse(t) == last_bit_) {
      std::uint64_t pulse_end = FrameStartUs(frame) + (kPulseDots * 1'000'000ull) / kDotClockHz;
      idle_until_(last_bit_ ? pulse_end : FrameStartUs(frame + 1));
    }
  }
  return Sample();
}

}  // namespace pc
