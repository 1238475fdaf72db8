// The text screen handed back to the shell (screen_echo.h).

#include "hosts/common/screen_echo.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/cp437.h"

namespace pc {

namespace {

// Codes that show as an empty cell.
bool IsBlank(std::uint8_t code) {
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

}  // namespace

std::string EchoTextScreen(std::span<const std::uint8_t> cells, int columns, int cursor_row) {
  std::string out;
  if (columns <= 0) return out;
  // A cell is two bytes, so 4,000 bytes at 80 columns make 25 rows; a part row at the end is not
  // counted.
  const int rows = static_cast<int>(cells.size() / (2 * static_cast<std::size_t>(columns)));
  // A cursor below the last row is held to it. With no cells, rows is 0 and last_row becomes -1,
  // so the loop below never runs.
  int last_row = std::min(cursor_row, rows - 1);
  auto row_length = [&](int row) {
    int length = columns;
    // Only the character byte counts, so trailing blanks are trimmed even when their attribute
    // gives them a coloured background.
    while (length > 0 && IsBlank(cells[(static_cast<std::size_t>(row) * columns + length - 1) * 2]))
      --length;
    return length;
  };
  // At most one row is dropped here: blank rows above the cursor's are kept as empty lines.
  if (last_row >= 0 && row_length(last_row) == 0) --last_row;
  for (int row = 0; row <= last_row; ++row) {
    int length = row_length(row);
    for (int column = 0; column < length; ++column) {
      AppendUtf8(out,
                 Cp437ToUnicode(cells[(static_cast<std::size_t>(row) * columns + column) * 2]));
    }
    out.push_back('\n');
  }
  return out;
}

std::string EchoConsoleLine(std::string_view line) {
  std::string out;
  for (char c : line) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  out.push_back('\n');
  return out;
}

void HandBack::ConsoleLine(std::string_view line) {
  console_lines_ += EchoConsoleLine(line);
}

void HandBack::FailureDetail(std::string_view detail) {
  failure_details_.append(detail);
  failure_details_.push_back('\n');
}

void HandBack::Write(const Vga& vga) const {
  std::string out = console_lines_;
  // Console lines take precedence over the screen, and a program that ends in graphics mode
  // without any leaves standard output empty.
  if (out.empty() && !vga.is_graphics_mode()) {
    out += EchoTextScreen(vga.visible_text(), Vga::kTextColumns,
                          vga.bios().cursor_row(vga.bios().active_page));
  }
  // Cleared so that the value read below comes from this write and not from an earlier call; it is
  // saved before the writes to standard error can change it.
  errno = 0;
  const bool is_written =
      std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0;
  // No one left to read it (the reader of a pipe has ended) is no failure; anything else is said.
  const int write_error = errno;
  std::fwrite(failure_details_.data(), 1, failure_details_.size(), stderr);
  if (!is_written && write_error != EPIPE) {
    std::fprintf(stderr, "cannot hand the screen back on standard output: %s\n",
                 std::strerror(write_error));
  }
  std::fflush(stderr);
}

}  // namespace pc
