#pragma once
// A PNG file read back a line at a time as RGB, whatever its kind (palette, grey, RGB), so that a
// test compares what a viewer of the picture sees, and a tall picture needs only a line.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "pc/frame.h"

namespace qor_test {

class PngLines {
 public:
  // Opens `path`; ok() says whether it is a PNG libpng reads.
  explicit PngLines(const std::filesystem::path& path);
  ~PngLines();
  PngLines(const PngLines&) = delete;
  PngLines& operator=(const PngLines&) = delete;

  bool ok() const { return ok_; }
  int width() const { return width_; }
  std::uint32_t height() const { return height_; }
  int bit_depth() const { return bit_depth_; }
  bool is_palette() const { return is_palette_; }
  // The next line, width() * 3 bytes; empty past the last line or on a fault.
  const std::vector<std::uint8_t>& Next();
  // Skips `lines` lines; false on a fault.
  bool Skip(std::uint32_t lines);

 private:
  struct Reader;
  std::unique_ptr<Reader> reader_;
  bool ok_ = false;
  int width_ = 0;
  std::uint32_t height_ = 0;
  int bit_depth_ = 0;
  bool is_palette_ = false;
  std::uint32_t read_ = 0;
  std::vector<std::uint8_t> line_;
};

// The whole picture in RGB (an empty picture when it is not a PNG).
pc::Image ReadPng(const std::filesystem::path& path);

}  // namespace qor_test
