// Screen text: a text-mode screen image kept as a file a person can read and edit. Each screen row
// is a line of its 80 characters in UTF-8 (the Unicode glyphs of code page 437) over a line of 80
// attribute keys, and a legend names the attribute byte behind each key. The format itself is
// described at the top of every such file; this is its reader.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace screenconv {

inline constexpr int kScreenColumns = 80;

// A fault in screen text, with the number of the line (from 1) that shows it.
class ScreenTextError : public std::runtime_error {
 public:
  ScreenTextError(int line, const std::string& message)
      : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Reads screen text of exactly `rows` rows into screen memory order: for each cell from the top
// left, its character code and then its attribute byte. Throws ScreenTextError on the first fault.
std::vector<std::uint8_t> ParseScreenText(std::string_view text, int rows);

}  // namespace screenconv
