#pragma once
// Ordinary bytes of console output: 20h-FFh but 7Fh. Each one is a glyph for the driver and one
// column more for DOS's count; every other byte (the control codes and 7Fh, ESC, CR, LF, BS, BEL
// and TAB among them) needs attention of its own on the way down.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {

constexpr bool IsOrdinaryByte(std::uint8_t byte) {
  return byte >= 0x20 && byte != 0x7F;
}

// DOS's column count after `byte` went down the road: one more for an ordinary byte, 0 after CR,
// one less after BS (in its one byte, so 0 becomes 255); every other byte leaves it.
constexpr std::uint8_t DosColumnAfter(std::uint8_t carpos, std::uint8_t byte) {
  if (IsOrdinaryByte(byte)) return static_cast<std::uint8_t>(carpos + 1);
  if (byte == 0x0D) return 0;
  if (byte == 0x08) return static_cast<std::uint8_t>(carpos - 1);
  return carpos;
}

// The bytes of an eight-byte word (in memory order, little-endian) that are not ordinary, as the
// high bit of each: zero when all eight are.
inline std::uint64_t NotOrdinaryBytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  // Per byte, exactly (no carry crosses a byte): the high bit of (b & 7F) + 60h is set when
  // b & 7F >= 20h, so with b's own high bit clear it marks b < 20h when it is clear.
  std::uint64_t below_20 = ~((word & kLow7) + 0x60 * kOnes) & ~word & kHigh;
  // b == 7Fh: b ^ 7Fh is zero, and (x & 7F) + 7F sets the high bit of every non-zero x & 7F.
  std::uint64_t x = word ^ kLow7;
  std::uint64_t is_7f = ~(((x & kLow7) + kLow7) | x) & kHigh;
  return below_20 | is_7f;
}

// Four bytes spread into the low bytes of four 16-bit lanes (little-endian: the even bytes).
inline std::uint64_t SpreadToCells(std::uint32_t four) {
  std::uint64_t v = four;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFFu;
  return (v | (v << 8)) & 0x00FF00FF00FF00FFu;
}

// Which cells of eight keep their bytes when fewer than eight are written: for k written, the
// mask of the first four cells' bytes and of the last four's.
struct CellMasks {
  std::uint64_t low;
  std::uint64_t high;
};
constexpr std::array<CellMasks, 9> kWrittenCells = [] {
  std::array<CellMasks, 9> t{};
  for (int k = 0; k <= 8; ++k) {
    auto mask = [](int cells) {
      return cells >= 4 ? ~std::uint64_t{0} : (std::uint64_t{1} << (16 * cells)) - 1;
    };
    t[static_cast<std::size_t>(k)] = {mask(k), mask(k > 4 ? k - 4 : 0)};
  }
  return t;
}();

// The ordinary bytes `bytes` starts with, at most `size`, written into `cells` as text screen
// cells (character, attribute); returns how many. Sixteen bytes (with the processor's 16-byte
// registers, where it has them) or eight are looked at, and as many cells written, at a time, as
// long as `readable` bytes from `bytes` may be read and `writable` cells from `cells` may be
// written (both at least `size`): the cells after the run are written with what they hold. Runs
// of text between two escape sequences and the lines of plain text are what console output is
// mostly made of.
inline std::size_t PutOrdinaryRun(std::uint8_t* cells, const std::uint8_t* bytes, std::size_t size,
                                  std::size_t readable, std::size_t writable,
                                  std::uint8_t attribute) {
  std::size_t n = 0;
#if defined(__SSE2__)
  {
    const __m128i attributes = _mm_set1_epi8(static_cast<char>(attribute));
    const __m128i last_control = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i zero = _mm_setzero_si128();
    // Byte i of the cells of the first eight bytes and of the last eight.
    const __m128i low_index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i high_index =
        _mm_setr_epi8(16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    while (n + 16 <= readable && n + 16 <= writable) {
      __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n));
      // b - 1Fh saturates to 0 for the control codes 00h-1Fh.
      __m128i stops_v = _mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(b, last_control), zero),
                                     _mm_cmpeq_epi8(b, del));
      auto stops = static_cast<unsigned>(_mm_movemask_epi8(stops_v));
      std::size_t k = stops == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(stops));
      k = std::min(k, size - n);
      __m128i low = _mm_unpacklo_epi8(b, attributes);
      __m128i high = _mm_unpackhi_epi8(b, attributes);
      auto* at = reinterpret_cast<__m128i*>(cells + 2 * n);
      if (k < 16) {
        __m128i written = _mm_set1_epi8(static_cast<char>(2 * k));
        __m128i low_mask = _mm_cmpgt_epi8(written, low_index);
        __m128i high_mask = _mm_cmpgt_epi8(written, high_index);
        low = _mm_or_si128(_mm_and_si128(low_mask, low),
                           _mm_andnot_si128(low_mask, _mm_loadu_si128(at)));
        high = _mm_or_si128(_mm_and_si128(high_mask, high),
                            _mm_andnot_si128(high_mask, _mm_loadu_si128(at + 1)));
      }
      _mm_storeu_si128(at, low);
      _mm_storeu_si128(at + 1, high);
      n += k;
      if (k < 16 || n == size) return n;
    }
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t attributes = 0x0100010001000100u * attribute;
    while (n + 8 <= readable && n + 8 <= writable) {
      std::uint64_t word;
      std::memcpy(&word, bytes + n, 8);
      std::uint64_t stops = NotOrdinaryBytes(word);
      std::size_t k = stops == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(stops)) / 8;
      k = std::min(k, size - n);
      std::uint64_t low = SpreadToCells(static_cast<std::uint32_t>(word)) | attributes;
      std::uint64_t high = SpreadToCells(static_cast<std::uint32_t>(word >> 32)) | attributes;
      std::uint8_t* at = cells + 2 * n;
      if (k < 8) {
        const CellMasks& m = kWrittenCells[k];
        std::uint64_t old_low, old_high;
        std::memcpy(&old_low, at, 8);
        std::memcpy(&old_high, at + 8, 8);
        low = (low & m.low) | (old_low & ~m.low);
        high = (high & m.high) | (old_high & ~m.high);
      }
      std::memcpy(at, &low, 8);
      std::memcpy(at + 8, &high, 8);
      n += k;
      if (k < 8 || n == size) return n;
    }
  }
  for (; n < size && IsOrdinaryByte(bytes[n]); ++n) {
    cells[2 * n] = bytes[n];
    cells[2 * n + 1] = attribute;
  }
  return n;
}

}  // namespace pc
