// Text input as BIOS words: the layout's characters as CP437 codes on the key they were typed on.

#include "hosts/common/physical_keys.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(TextKey, CharactersOfTheLayoutBecomeCp437Codes) {
  struct Row {
    char32_t c;
    std::uint8_t scan;
    std::optional<KeyStroke> expected;
  };
  const Row rows[] = {
      {U'a', 0x1E, KeyStroke{0x61, 0x1E}},
      {U'A', 0x1E, KeyStroke{0x41, 0x1E}},
      {U'@', 0x10, KeyStroke{0x40, 0x10}},  // AltGr+Q on a German layout
      {U' ', 0x39, KeyStroke{0x20, 0x39}},
      {U'~', 0x29, KeyStroke{0x7E, 0x29}},
      {U'\u00E9', 0x03, KeyStroke{0x82, 0x03}},  // e acute on a French layout's 2 key
      {U'\u00DF', 0x0C, KeyStroke{0xE1, 0x0C}},  // sharp s
      {U'\u00BD', 0x29, KeyStroke{0xAB, 0x29}},  // one half
      {U'\u00A0', 0x39, KeyStroke{0xFF, 0x39}},  // no-break space
      // No CP437 code, or a code that is a control character when typed.
      {U'\u20AC', 0x12, std::nullopt},  // euro sign
      {U'\u263A', 0x00, std::nullopt},  // the face shown for 0x01
      {U'\u2302', 0x00, std::nullopt},  // the house shown for 0x7F
      {U'\u4E2D', 0x00, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<std::uint32_t>(row.c));
    EXPECT_EQ(TextKey(row.c, row.scan), row.expected);
  }
}

}  // namespace
}  // namespace pc
