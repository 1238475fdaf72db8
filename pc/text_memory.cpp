#include "pc/text_memory.h"

#include <algorithm>
#include <cstring>

namespace pc {

void FillCells(std::uint8_t* cells, std::size_t bytes, std::uint8_t character,
               std::uint8_t attribute) {
  // Eight bytes at a time: a row of 80 cells is 20 stores.
  const std::uint8_t pattern[8] = {character, attribute, character, attribute,
                                   character, attribute, character, attribute};
  std::size_t at = 0;
  for (; at + sizeof pattern <= bytes; at += sizeof pattern) {
    std::memcpy(cells + at, pattern, sizeof pattern);
  }
  for (; at + 2 <= bytes; at += 2) {
    cells[at] = character;
    cells[at + 1] = attribute;
  }
}

TextMemory::TextMemory(const TextMemory& other) {
  auto whole = other.Whole();
  std::copy(whole.begin(), whole.end(), memory_.begin());
}

TextMemory& TextMemory::operator=(const TextMemory& other) {
  if (this == &other) return *this;
  auto whole = other.Whole();
  std::copy(whole.begin(), whole.end(), memory_.begin());
  // This copy's own window would stand for cells it no longer holds; the block stays for reuse.
  window_bytes_ = 0;
  is_settled_ = true;
  return *this;
}

void TextMemory::Settle() const {
  if (window_bytes_ == 0 || is_settled_) return;
  std::memcpy(memory_.data() + origin_, window_, window_bytes_);
  is_settled_ = true;
}

void TextMemory::Unslide() {
  Settle();
  window_bytes_ = 0;
}

std::uint8_t* TextMemory::Slide(std::size_t offset, std::size_t bytes) {
  if (window_bytes_ == bytes && origin_ == offset) {
    is_settled_ = false;
    return window_;
  }
  Unslide();
  // Room for the page twice over at the least, so that a tall page still slides a while.
  std::size_t block_bytes = std::max(kBlockBytes, 2 * bytes);
  if (block_.size() < block_bytes) block_.resize(block_bytes);
  std::memcpy(block_.data(), memory_.data() + offset, bytes);
  window_ = block_.data();
  origin_ = offset;
  window_bytes_ = bytes;
  is_settled_ = false;
  return window_;
}

std::uint8_t* TextMemory::SlideDown(std::size_t row_bytes) {
  std::uint8_t* next = window_ + row_bytes;
  if (next + window_bytes_ > block_.data() + block_.size()) {
    // The end of the block: the rows that stay go back to its start.
    std::memmove(block_.data(), next, window_bytes_ - row_bytes);
    next = block_.data();
  }
  window_ = next;
  is_settled_ = false;
  return window_;
}

}  // namespace pc
