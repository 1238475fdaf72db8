#pragma once
// Names compared as DOS and SDL compare them: ASCII letters alike in either case, every other
// byte only itself (no locale: a name's bytes mean the same on every machine).

#include <cstddef>
#include <string_view>

namespace pc {

constexpr char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace pc
