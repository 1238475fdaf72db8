#pragma once
// Ordinary bytes of console output: 20h-FFh but 7Fh. Each one is a glyph for the driver and one
// column more for DOS's count; every other byte (the control codes and 7Fh, ESC, CR, LF, BS, BEL
// and TAB among them) needs attention of its own on the way down.
//
// OrdinaryRunLength finds where a run of them ends eight bytes at a time: runs of text between two
// escape sequences are what art files are mostly made of.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pc {

constexpr bool IsOrdinaryByte(std::uint8_t byte) {
  return byte >= 0x20 && byte != 0x7F;
}

// The number of ordinary bytes `bytes` starts with, at most `size`.
inline std::size_t OrdinaryRunLength(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; n + 8 <= size; n += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + n, 8);
      // Per byte, exactly (no carry crosses a byte): the high bit of (b & 7F) + 60h is set when
      // b & 7F >= 20h, so with b's own high bit clear it marks b < 20h when it is clear.
      std::uint64_t below_20 = ~((word & kLow7) + 0x60 * kOnes) & ~word & kHigh;
      // b == 7Fh: b ^ 7Fh is zero, and (x & 7F) + 7F sets the high bit of every non-zero x & 7F.
      std::uint64_t x = word ^ kLow7;
      std::uint64_t is_7f = ~(((x & kLow7) + kLow7) | x) & kHigh;
      std::uint64_t attention = below_20 | is_7f;
      if (attention != 0) return n + static_cast<std::size_t>(std::countr_zero(attention)) / 8;
    }
  }
  while (n < size && IsOrdinaryByte(bytes[n])) ++n;
  return n;
}

}  // namespace pc
