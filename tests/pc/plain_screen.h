#pragma once
// Text screen memory as the BIOS keeps it, with nothing clever: every cell found by its offset,
// every scroll a move of the rows, the rows leaving the top kept as the history keeps them. The
// tests and the fuzzer of where the VGA keeps text rows hold it to this.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>

#include "pc/text_history.h"
#include "pc/vga.h"

namespace pc {

// Screen memory with no cleverness, driven by the BIOS data the VGA holds when each step begins.
class PlainScreen {
 public:
  static constexpr std::size_t kMemoryBytes = 32768;
  using Row = std::array<std::uint8_t, TextHistory::kRowBytes>;

  PlainScreen() {
    for (std::size_t i = 0; i < kMemoryBytes; i += 2) memory[i] = 0x20, memory[i + 1] = 0x07;
  }

  std::array<std::uint8_t, kMemoryBytes> memory{};
  std::deque<Row> history;
  bool has_history = false;

  std::uint8_t& At(std::size_t offset) { return memory[offset % kMemoryBytes]; }
  static std::size_t Offset(const BiosVideoData& b, int page, int column, int row) {
    return static_cast<std::size_t>(page & 7) * b.page_size +
           (static_cast<std::size_t>(row) * b.columns + static_cast<std::size_t>(column)) * 2;
  }
  static int Rows(const BiosVideoData& b) { return b.rows_minus_one + 1; }

  void Keep(const BiosVideoData& b, int page, int row) {
    Row kept;
    for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = At(Offset(b, page, 0, row) + i);
    history.push_back(kept);
    if (history.size() > TextHistory::kCapacityRows) history.pop_front();
  }

  void ScrollUp(const BiosVideoData& b, int lines, std::uint8_t attribute, int top, int left,
                int bottom, int right) {
    if (b.video_mode == 0x13) return;
    bottom = std::min(bottom, Rows(b) - 1);
    right = std::min(right, b.columns - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    int page = b.active_page;
    if (has_history && top == 0 && left == 0 && right == b.columns - 1 && bottom == Rows(b) - 1) {
      if (lines == height) {
        history.clear();
      } else {
        for (int row = 0; row < lines; ++row) Keep(b, page, row);
      }
    }
    for (int row = top; row + lines <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        At(Offset(b, page, column, row)) = At(Offset(b, page, column, row + lines));
        At(Offset(b, page, column, row) + 1) = At(Offset(b, page, column, row + lines) + 1);
      }
    }
    for (int row = bottom - lines + 1; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        At(Offset(b, page, column, row)) = 0x20;
        At(Offset(b, page, column, row) + 1) = attribute;
      }
    }
  }

  void ScrollActivePageUp(const BiosVideoData& b, std::uint8_t fill) {
    if (b.video_mode == 0x13) return;
    std::size_t row_bytes = std::size_t{b.columns} * 2;
    std::size_t rows = static_cast<std::size_t>(Rows(b));
    std::size_t start = b.page_offset;
    if (start + row_bytes * rows > kMemoryBytes) {
      ScrollUp(b, 1, fill, 0, 0, Rows(b) - 1, b.columns - 1);
      return;
    }
    if (has_history) Keep(b, b.active_page, 0);
    std::memmove(&memory[start], &memory[start + row_bytes], row_bytes * (rows - 1));
    for (std::size_t i = 0; i < row_bytes; i += 2) {
      memory[start + row_bytes * (rows - 1) + i] = 0x20;
      memory[start + row_bytes * (rows - 1) + i + 1] = fill;
    }
  }

  void WriteCharacter(const BiosVideoData& b, int page, std::uint8_t character,
                      std::uint8_t attribute, int count) {
    if (b.video_mode == 0x13) return;
    std::size_t at = Offset(b, page, b.cursor_column(page), b.cursor_row(page));
    for (int i = 0; i < count; ++i, at += 2) At(at) = character, At(at + 1) = attribute;
  }

  // The teletype's effect on memory (the cursor is the VGA's own business).
  void Teletype(const BiosVideoData& b, std::uint8_t character) {
    int page = b.active_page;
    int column = b.cursor_column(page), row = b.cursor_row(page);
    switch (character) {
      case 0x07:
        return;
      case 0x08:
        if (column > 0) --column;
        break;
      case 0x0D:
        column = 0;
        break;
      case 0x0A:
        ++row;
        break;
      default:
        if (b.video_mode != 0x13) At(Offset(b, page, column, row)) = character;
        if (++column >= b.columns) column = 0, ++row;
    }
    if (row >= Rows(b)) {
      std::uint8_t fill = b.video_mode == 0x13 ? 0 : At(Offset(b, page, column, Rows(b) - 1) + 1);
      ScrollUp(b, 1, fill, 0, 0, Rows(b) - 1, b.columns - 1);
    }
  }

  void SetMode(std::uint8_t al) {
    bool is_text = (al & 0x7F) != 0x13;
    if (is_text && (al & 0x80) == 0) {
      for (std::size_t i = 0; i < kMemoryBytes; i += 2) memory[i] = 0x20, memory[i + 1] = 0x07;
    }
    history.clear();
  }
};

}  // namespace pc
