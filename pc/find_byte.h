#pragma once
// The first of a byte in a stretch of memory, as std::memchr finds it. Text is searched so for
// its TABs and its Ctrl-Z as it is shown, every byte of a piece twice or three times over. The
// page's C library goes four bytes at a time (its words); there the search goes sixteen at a
// time in the vectors the page has. Elsewhere the C library's own is faster still.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pc {

#if defined(__SSE2__)
// Sixteen bytes at a time, then the rest one by one: no byte past `size` is read. Out of line,
// as the C library's is: inside the console's write it would only lengthen the page's wait for
// that write's optimised code.
[[gnu::noinline]] inline const std::uint8_t* FindByteSixteenAtATime(const std::uint8_t* at,
                                                                    std::size_t size,
                                                                    std::uint8_t byte) {
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
  for (; size >= 16; at += 16, size -= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    if (found != 0) return at + std::countr_zero(found);
  }
  for (; size > 0; ++at, --size) {
    if (*at == byte) return at;
  }
  return nullptr;
}
#endif

// The first `byte` in `at[0, size)`, or null.
inline const std::uint8_t* FindByte(const std::uint8_t* at, std::size_t size, std::uint8_t byte) {
#if defined(__EMSCRIPTEN__) && defined(__SSE2__)
  return FindByteSixteenAtATime(at, size, byte);
#else
  return static_cast<const std::uint8_t*>(std::memchr(at, byte, size));
#endif
}

}  // namespace pc
