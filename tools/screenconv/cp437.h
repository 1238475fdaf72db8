// Code page 437, the character set of the PC's text screen: which Unicode character shows the
// same glyph as each of the 256 screen codes, so that screen art can be kept in UTF-8 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/cp437.h"

namespace screenconv {

// The Unicode character drawn like screen code `code` (0x00 is U+0000, 0xFF the no-break space).
char32_t UnicodeFromCp437(std::uint8_t code);

// The screen code whose glyph is `c`, or nothing when code page 437 has no such glyph.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t c);

// Splits UTF-8 text into characters; nothing when the bytes are not well-formed UTF-8.
using pc::DecodeUtf8;

// The UTF-8 bytes of one character.
std::string EncodeUtf8(char32_t c);

}  // namespace screenconv
