#include "pc/text_memory.h"

#include <algorithm>
#include <cstring>

namespace pc {

void FillCells(std::uint8_t* cells, std::size_t bytes, std::uint8_t character,
               std::uint8_t attribute) {
  // Four cells at a time: a row of 80 is 20 stores. The cell is copied into a 16-bit word and
  // the word repeated, so each of the four lies in memory as the cell does, whatever the byte
  // order.
  const std::uint8_t cell_bytes[2] = {character, attribute};
  std::uint16_t cell;
  std::memcpy(&cell, cell_bytes, sizeof cell);
  const std::uint64_t four = cell * std::uint64_t{0x0001000100010001};
  std::size_t at = 0;
  for (; at + sizeof four <= bytes; at += sizeof four) std::memcpy(cells + at, &four, sizeof four);
  for (; at + 2 <= bytes; at += 2) std::memcpy(cells + at, cell_bytes, 2);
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

std::uint8_t* TextMemory::StartSlide(std::size_t offset, std::size_t bytes) {
  Unslide();
  // Room for the page twice over at the least, so that a tall page still slides a while.
  std::size_t block_bytes = std::max(kBlockBytes, 2 * bytes);
  if (block_.size() < block_bytes) block_.resize(block_bytes);
  block_end_ = block_.data() + block_.size();
  std::memcpy(block_.data(), memory_.data() + offset, bytes);
  window_ = block_.data();
  origin_ = offset;
  window_bytes_ = bytes;
  is_settled_ = false;
  return window_;
}

std::uint8_t* TextMemory::SlideBackToTheStart(std::size_t row_bytes) {
  // The end of the block: the rows that stay go back to its start.
  std::memmove(block_.data(), window_ + row_bytes, window_bytes_ - row_bytes);
  window_ = block_.data();
  return window_;
}

}  // namespace pc
