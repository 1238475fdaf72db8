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

std::string EncodeUtf8(char32_t c) {
  std::string out;
  pc::AppendUtf8(out, c);
  return out;
}

}  // namespace screenconv
