/*
 * Keeps the rows end to end in one byte vector, which Row and Bytes read back from the oldest
 * slot.
 */
#include "pc/text_history.h"

#include <algorithm>

namespace pc {

void TextHistory::Grow(std::span<const std::uint8_t, kRowBytes> row) {
  // Storage grows with use: most runs scroll little or nothing.
  ring_.insert(ring_.end(), row.begin(), row.end());
  ++count_;
}

void TextHistory::Clear() {
  if (follower_ != nullptr) follower_->StartingAnew();
  ring_.clear();
  // Grow appends at the vector's end, so the oldest row must be slot 0 again.
  first_ = 0;
  count_ = 0;
  ++clears_;
}

std::span<const std::uint8_t, TextHistory::kRowBytes> TextHistory::Row(std::size_t i) const {
  // With first_ at 3, row 19,997 wraps to slot 0; `i` must be below rows().
  std::size_t slot = (first_ + i) % kCapacityRows;
  return std::span<const std::uint8_t, kRowBytes>(ring_.data() + slot * kRowBytes, kRowBytes);
}

std::vector<std::uint8_t> TextHistory::Bytes() const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count_ * kRowBytes);
  for (std::size_t i = 0; i < count_; ++i) {
    auto row = Row(i);
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  return bytes;
}

}  // namespace pc
