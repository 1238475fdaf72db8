#pragma once
// The text screen handed back to the shell when a program ends.
//
// What a DOS user was looking at when the program ended stays visible at the shell prompt: rows 1
// to the cursor's row, each as one line of UTF-8 (CP437 turned into the matching Unicode
// characters), trailing blanks trimmed. The cursor's row is left out when it is blank, since that
// is where DOS would have written its next prompt, and the shell's own prompt takes that place.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pc/vga.h"

namespace pc {

// `cells` holds the screen's rows of `columns` (character, attribute) pairs; `cursor_row` is
// 0-based. Every line ends in "\n".
std::string EchoTextScreen(std::span<const std::uint8_t> cells, int columns, int cursor_row);

// One console line (CP437 bytes) as UTF-8 with its line end.
std::string EchoConsoleLine(std::string_view line);

// What a host that shows the program hands back when it ends, on standard output, and the
// failures in Linux terms on standard error. A program that ends of its own accord leaves its text
// screen, which is handed back. One that is stopped (Ctrl-Break, a closed window, a signal) or
// fails leaves its console lines ("^C", a run-time error's report) and nothing else: the screen
// it was drawing then is a menu or a piece cut short, of no use at the shell prompt.
class HandBack {
 public:
  void ConsoleLine(std::string_view line);
  void FailureDetail(std::string_view detail);
  void Write(const Vga& vga) const;

 private:
  std::string console_lines_;
  std::string failure_details_;
};

}  // namespace pc
