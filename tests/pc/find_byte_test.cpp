// The byte search text is scanned with: the page's sixteen-at-a-time search finds what memchr
// finds, wherever the byte lies against the sixteen-byte steps, and reads nothing past the end.

#include "pc/find_byte.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

#if defined(__SSE2__)
TEST(FindByteTest, SixteenAtATimeFindsWhatMemchrFinds) {
  // Every length up to three steps and a tail, from every offset into a step, with the byte
  // nowhere, once at every place, and twice (the first wins). 0xFF as well, which a signed
  // compare would take for -1.
  for (const std::uint8_t wanted : {std::uint8_t{0x09}, std::uint8_t{0x1A}, std::uint8_t{0xFF}}) {
    for (std::size_t offset = 0; offset < 16; ++offset) {
      for (std::size_t size = 0; size <= 53; ++size) {
        std::vector<std::uint8_t> buffer(offset + size + 16, 'x');
        const std::uint8_t* text = buffer.data() + offset;
        std::vector<std::ptrdiff_t> places{-1};
        for (std::size_t i = 0; i < size; ++i) places.push_back(static_cast<std::ptrdiff_t>(i));
        for (const std::ptrdiff_t place : places) {
          std::fill(buffer.begin(), buffer.end(), std::uint8_t{'x'});
          // The byte just past the end must not be found.
          buffer[offset + size] = wanted;
          if (place >= 0) {
            buffer[offset + static_cast<std::size_t>(place)] = wanted;
            if (static_cast<std::size_t>(place) + 3 < size) {
              buffer[offset + static_cast<std::size_t>(place) + 3] = wanted;
            }
          }
          const auto* expected = static_cast<const std::uint8_t*>(std::memchr(text, wanted, size));
          ASSERT_EQ(pc::FindByteSixteenAtATime(text, size, wanted), expected)
              << "byte " << int{wanted} << ", offset " << offset << ", size " << size << ", at "
              << place;
        }
      }
    }
  }
}

TEST(FindByteTest, SixteenAtATimeReadsNoByteBeyondTheStretch) {
  // The stretch ends where the allocation ends, so a read past it is an error the sanitizers
  // report.
  for (std::size_t size = 0; size <= 40; ++size) {
    auto bytes = std::make_unique<std::uint8_t[]>(size);
    std::memset(bytes.get(), 'x', size);
    EXPECT_EQ(pc::FindByteSixteenAtATime(bytes.get(), size, 0x09), nullptr) << size;
  }
}
#endif

TEST(FindByteTest, FindsTheFirstOrNothing) {
  const std::uint8_t text[] = {'a', 0x09, 'b', 0x09, 0x1A};
  EXPECT_EQ(pc::FindByte(text, sizeof text, 0x09), text + 1);
  EXPECT_EQ(pc::FindByte(text, sizeof text, 0x1A), text + 4);
  EXPECT_EQ(pc::FindByte(text, 4, 0x1A), nullptr);
  EXPECT_EQ(pc::FindByte(text, 0, 'a'), nullptr);
}

}  // namespace
