#pragma once
// Code page 437, the character set of the PC's text screen, as Unicode: the character a host
// shows for each screen code when it hands the screen to a Unicode terminal, and the screen code
// a character typed on the user's keyboard becomes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The Unicode character that looks like screen code `code`. Code 0x00 shows as a blank cell and
// gives U+0020; the codes below 0x20 and 0x7F give the symbols a VGA draws for them (U+263A for
// 0x01, U+2302 for 0x7F), 0xFF the no-break space.
char32_t Cp437ToUnicode(std::uint8_t code);

// The screen code that shows `c`, or nothing when code page 437 has no glyph for it. Each code
// but 0x00 is the answer for its own Cp437ToUnicode character.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);

// Appends the UTF-8 bytes of `c` (a Unicode scalar value) to `out`.
void AppendUtf8(std::string& out, char32_t c);

// The first character of UTF-8 `text` (not empty) and how many bytes it takes. A byte that does
// not begin a well-formed sequence (overlong forms, surrogates and values above U+10FFFF
// included) is one byte that is no character: `character` is empty.
struct Utf8Character {
  std::optional<char32_t> character;
  std::size_t length = 1;
};
Utf8Character NextUtf8(std::string_view text);

// The characters of UTF-8 `text`, or nothing when it is not well-formed.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

}  // namespace pc
