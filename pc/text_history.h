#pragma once
// The rows that scrolled off the top of the text screen, kept so a host can let the user look
// back at a piece taller than the screen. A program never sees them: they live outside screen
// memory, and keeping them changes no timing.
//
// A row is kept when it leaves row 1 of the whole shown screen: a line feed or wrap on the last
// row (the console driver, the BIOS teletype, the run-time library's text output) or a BIOS
// scroll of the whole width down to the last row. The history starts anew when the whole screen
// is cleared: at every mode set and at a blanking of the whole screen by the BIOS (AH=06h with
// AL=0) or the console driver (ESC[2J). It holds kCapacityRows rows; beyond that the oldest go.

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace pc {

class TextHistory {
 public:
  static constexpr std::size_t kCapacityRows = 20'000;
  static constexpr std::size_t kRowBytes = 160;  // 80 cells of character and attribute

  // One who takes every row as it leaves the screen, and hears when the history starts anew
  // (before the screen changes), in place of the rows being kept: a picture of all of a piece,
  // however tall, is drawn so. While one follows, the history keeps nothing.
  class Follower {
   public:
    virtual void Follow(std::span<const std::uint8_t, kRowBytes> row) = 0;
    virtual void StartingAnew() = 0;

   protected:
    ~Follower() = default;
  };
  void set_follower(Follower* follower) { follower_ = follower; }

  // Keeps one row of 80 cells, dropping the oldest when full.
  // Inline: every line scrolled up the screen pushes one.
  void Push(std::span<const std::uint8_t, kRowBytes> row) {
    if (follower_ != nullptr) [[unlikely]] {
      follower_->Follow(row);
      return;
    }
    if (count_ < kCapacityRows) {
      Grow(row);
      return;
    }
    // Full: the newest row takes the oldest one's slot.
    std::memcpy(ring_.data() + first_ * kRowBytes, row.data(), kRowBytes);
    if (++first_ == kCapacityRows) first_ = 0;
  }
  void Clear();

  std::size_t rows() const { return count_; }
  // Row `i`, 0 the oldest kept.
  std::span<const std::uint8_t, kRowBytes> Row(std::size_t i) const;
  // How many times the history started anew: a host looking back returns to the live screen
  // when this moves.
  std::uint64_t clears() const { return clears_; }
  // Every row kept, oldest first.
  std::vector<std::uint8_t> Bytes() const;

 private:
  void Grow(std::span<const std::uint8_t, kRowBytes> row);

  std::vector<std::uint8_t> ring_;  // grows up to kCapacityRows rows, then wraps
  std::size_t first_ = 0;           // the oldest row's slot once the ring is full
  std::size_t count_ = 0;
  std::uint64_t clears_ = 0;
  Follower* follower_ = nullptr;
};

}  // namespace pc
