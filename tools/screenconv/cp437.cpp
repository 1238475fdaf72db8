// Code page 437 in screen text: the machine's table, with the NUL cell, and UTF-8.
#include "tools/screenconv/cp437.h"

#include "pc/cp437.h"

namespace screenconv {

// Code 0x00 stands for a NUL cell in screen text; every other code has the character the
// machine's own table gives it.
char32_t UnicodeFromCp437(std::uint8_t code) {
  return code == 0 ? U'\0' : pc::Cp437ToUnicode(code);
}

std::optional<std::uint8_t> Cp437FromUnicode(char32_t c) {
  if (c == U'\0') return 0;
  return pc::UnicodeToCp437(c);
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, c = lead & 0x07, smallest = 0x10000;
    } else {
      return std::nullopt;
    }
    if (text.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

std::string EncodeUtf8(char32_t c) {
  std::string out;
  pc::AppendUtf8(out, c);
  return out;
}

}  // namespace screenconv
