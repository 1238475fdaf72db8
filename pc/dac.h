#pragma once
// The VGA DAC: 256 colour registers of three 6-bit components.
//
// Ports:
//   0x3C7 write: read index (the next reads of 0x3C9 start at this entry)
//   0x3C8 write: write index (the next writes of 0x3C9 start at this entry); read: the write index
//   0x3C9 read/write: one component; the index advances after every third byte (red, green, blue)
// The read and write indices are separate, as on a VGA. Components keep their low 6 bits.

#include <array>
#include <cstdint>
#include <functional>

namespace pc {

struct Rgb6 {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb6&) const = default;
};

class Dac {
 public:
  static constexpr int kEntries = 256;

  void WriteReadIndex(std::uint8_t index);   // port 0x3C7
  void WriteWriteIndex(std::uint8_t index);  // port 0x3C8
  std::uint8_t ReadWriteIndex() const { return write_index_; }
  void WriteData(std::uint8_t value);  // port 0x3C9 out
  std::uint8_t ReadData();             // port 0x3C9 in

  const Rgb6& entry(int i) const { return entries_[i]; }
  const std::array<Rgb6, kEntries>& entries() const { return entries_; }
  // The BIOS loads the colour registers directly at a mode set; no program write is seen.
  void Load(const std::array<Rgb6, kEntries>& entries) { entries_ = entries; }

  // Called at the first data byte after a write of the write index: one program palette write.
  std::function<void()> on_program_write;

 private:
  std::array<Rgb6, kEntries> entries_{};
  std::uint8_t read_index_ = 0, write_index_ = 0;
  int read_component_ = 0, write_component_ = 0;
  bool write_announced_ = true;
};

// The 6-bit to 8-bit rule of the screen: v * 255 / 63, rounded.
constexpr std::uint8_t Scale6To8(std::uint8_t v) {
  return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

}  // namespace pc
