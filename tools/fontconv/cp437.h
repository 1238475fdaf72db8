#pragma once
// The CP437 character set as Unicode: what each code shows on a PC's text screen.

#include <array>
#include <cstdint>

namespace fontconv {

struct Cp437Char {
  std::uint32_t code_point;  // 0x00 shows blank and is given as U+0000
  const char* name;          // the Unicode character name
};

const std::array<Cp437Char, 256>& Cp437();

}  // namespace fontconv
