#pragma once
// Segment 0xB800, text screen memory (32 KB), and where the rows of a page live while it scrolls.
//
// A line feed on the last row moves every row of the page but the top one up a row: 3,840 bytes
// moved for a line of perhaps 60 characters. So while a page scrolls, its rows live in a larger
// block of their own instead, where the page is a window that slides one row down the block per
// scroll and moves no memory; only when the window reaches the end of the block are its rows
// copied back to the block's start, once every few hundred lines.
//
// Meanwhile the window's range of screen memory is out of date. It is brought up to date
// ("settled") whenever screen memory is looked at as a whole, and every other access to a range
// of cells finds them where they live now, so nothing outside this class can tell. A look for
// reading keeps the window, as hosts and captures look at the screen between scrolls; a look that
// may write ends it, and the next scroll starts a new one. The settling state is mutable because
// a look through a const reference settles too; the emulated PC runs on one thread, and nothing
// looks at it from another.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

// `bytes` bytes of cells (an even number) from `cells`, each `character` in `attribute`.
void FillCells(std::uint8_t* cells, std::size_t bytes, std::uint8_t character,
               std::uint8_t attribute);

class TextMemory {
 public:
  static constexpr std::size_t kBytes = 32768;

  TextMemory() = default;
  // A copy holds screen memory as it is now, settled, and no window of its own.
  TextMemory(const TextMemory& other);
  TextMemory& operator=(const TextMemory& other);

  // All of screen memory, up to date, to read: valid until the next change.
  std::span<const std::uint8_t, kBytes> Whole() const {
    Settle();
    return memory_;
  }
  // All of screen memory, to read and write: the window ends, so this stays true until the next
  // slide.
  std::span<std::uint8_t, kBytes> WholeToWrite() {
    Unslide();
    return memory_;
  }

  // The `bytes` bytes from `offset` (offset + bytes <= kBytes) where they live now, to write:
  // valid until the next slide or whole look.
  [[gnu::always_inline]] std::uint8_t* Cells(std::size_t offset, std::size_t bytes) {
    if (IsInWindow(offset, bytes)) {
      is_settled_ = false;
      return window_ + (offset - origin_);
    }
    if (OverlapsWindow(offset, bytes)) Unslide();
    return memory_.data() + offset;
  }
  // The same, to read.
  const std::uint8_t* CellsToRead(std::size_t offset, std::size_t bytes) const {
    if (IsInWindow(offset, bytes)) return window_ + (offset - origin_);
    if (OverlapsWindow(offset, bytes)) Settle();
    return memory_.data() + offset;
  }

  // Makes the `bytes` bytes from `offset` (bytes > 0, offset + bytes <= kBytes) the window, if
  // they are not already, and returns its cells.
  std::uint8_t* Slide(std::size_t offset, std::size_t bytes) {
    if (window_bytes_ == bytes && origin_ == offset) {
      is_settled_ = false;
      return window_;
    }
    return StartSlide(offset, bytes);
  }
  // The window `row_bytes` (less than its size) further down the block: what was its top row is
  // gone, the rest moved up by as much. Returns its cells; the last `row_bytes` of them are left
  // as they happen to be, for the caller to fill.
  std::uint8_t* SlideDown(std::size_t row_bytes) {
    is_settled_ = false;
    if (static_cast<std::size_t>(block_end_ - window_) < row_bytes + window_bytes_) {
      return SlideBackToTheStart(row_bytes);
    }
    window_ += row_bytes;
    return window_;
  }
  // The window's rows back in screen memory, and no window.
  void Unslide();

 private:
  // The block holds this much at the least: a 25-row page slides about 380 rows before its rows
  // go back to the start, and all of it stays near the processor.
  static constexpr std::size_t kBlockBytes = 65536;

  bool IsInWindow(std::size_t offset, std::size_t bytes) const {
    return window_bytes_ != 0 && offset >= origin_ && offset + bytes <= origin_ + window_bytes_;
  }
  bool OverlapsWindow(std::size_t offset, std::size_t bytes) const {
    return window_bytes_ != 0 && offset < origin_ + window_bytes_ && offset + bytes > origin_;
  }
  void Settle() const;
  std::uint8_t* StartSlide(std::size_t offset, std::size_t bytes);
  std::uint8_t* SlideBackToTheStart(std::size_t row_bytes);

  mutable std::array<std::uint8_t, kBytes> memory_{};
  std::vector<std::uint8_t> block_;
  std::uint8_t* window_ = nullptr;  // in block_
  std::uint8_t* block_end_ = nullptr;
  std::size_t origin_ = 0;        // the window's offset in screen memory
  std::size_t window_bytes_ = 0;  // 0: no window
  // Screen memory holds what the window holds.
  mutable bool is_settled_ = true;
};

}  // namespace pc
