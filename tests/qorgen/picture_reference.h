#pragma once
// The stored picture as the file itself says it, read by a plain decoder of the file's layout
// (128-byte header, run-length data, 0x0C and the 256 colours), and the screen the program's
// loader makes of it: its first run's count byte skipped behind 60 zeros, so everything lands
// 8 pixels further on, and the last 59 bytes of the run-length data never read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qorgen_test {

constexpr std::size_t kPcxHeader = 128;
constexpr std::size_t kPcxPaletteTail = 769;
constexpr std::size_t kLoaderShift = 8;
constexpr std::size_t kUnreadDataBytes = 59;

// Decodes run-length data: a byte of 0xC0 or more counts the next byte; a count at the end with
// no value after it writes nothing.
inline std::vector<std::uint8_t> DecodePcxRuns(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> pixels;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] >= 0xC0) {
      if (i + 1 == data.size()) break;
      pixels.insert(pixels.end(), data[i] & 0x3F, data[i + 1]);
      ++i;
    } else {
      pixels.push_back(data[i]);
    }
  }
  return pixels;
}

inline std::span<const std::uint8_t> PcxRunData(std::span<const std::uint8_t> file) {
  return file.subspan(kPcxHeader, file.size() - kPcxHeader - kPcxPaletteTail);
}

// The 64,000 pixels the file stores.
inline std::vector<std::uint8_t> StoredPicture(std::span<const std::uint8_t> file) {
  return DecodePcxRuns(PcxRunData(file));
}

// The pixels the program's loader writes, from offset 0 on.
inline std::vector<std::uint8_t> LoadedPicture(std::span<const std::uint8_t> file) {
  const auto data = PcxRunData(file);
  std::vector<std::uint8_t> loaded(kLoaderShift, 0);
  const auto read = DecodePcxRuns(data.first(data.size() - kUnreadDataBytes));
  loaded.insert(loaded.end(), read.begin(), read.end());
  return loaded;
}

}  // namespace qorgen_test
