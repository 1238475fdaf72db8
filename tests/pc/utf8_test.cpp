// UTF-8 as the kit reads it (typed text in the window, screen text in the build's converters):
// well-formed sequences give their character, anything else is one byte that is no character.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pc/cp437.h"

namespace pc {
namespace {

// The characters of `text` with every malformed byte skipped, as the window host reads input.
std::u32string Lenient(std::string_view text) {
  std::u32string out;
  while (!text.empty()) {
    const Utf8Character next = NextUtf8(text);
    if (next.character) out.push_back(*next.character);
    text.remove_prefix(next.length);
  }
  return out;
}

TEST(Utf8, WellFormedSequencesOfEachLength) {
  const std::string text = "a\xC3\xA9\xE2\x96\x91\xF0\x9F\x99\x82";  // a é ░ 🙂
  EXPECT_EQ(DecodeUtf8(text), std::u32string(U"a\u00E9\u2591\U0001F642"));
  std::vector<std::size_t> lengths;
  for (std::string_view rest = text; !rest.empty();) {
    lengths.push_back(NextUtf8(rest).length);
    rest.remove_prefix(lengths.back());
  }
  EXPECT_EQ(lengths, (std::vector<std::size_t>{1, 2, 3, 4}));
  // Encoding and decoding agree over the whole range, the edges of each length included.
  for (char32_t c : {U'\0', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000', U'\uFFFF',
                     U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, c);
    EXPECT_EQ(DecodeUtf8(bytes), std::u32string(1, c)) << static_cast<unsigned>(c);
  }
}

TEST(Utf8, MalformedBytesAreNoCharacterAndTheTextAfterThemStillReads) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string lenient;  // what is left when each malformed byte is skipped
  };
  const Case cases[] = {
      {"a lone continuation byte", "\x80z", U"z"},
      {"an overlong slash", "\xC0\xAFz", U"z"},
      {"a sequence cut short by the end", "z\xE2\x96", U"z"},
      {"a sequence cut short by a letter", "\xE2\x96z", U"z"},
      {"a surrogate", "\xED\xA0\x80z", U"z"},
      {"above U+10FFFF", "\xF4\x90\x80\x80z", U"z"},
      {"a byte no sequence begins with", "\xFFz", U"z"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeUtf8(c.bytes).has_value()) << c.what;
    EXPECT_EQ(Lenient(c.bytes), c.lenient) << c.what;
  }
}

}  // namespace
}  // namespace pc
