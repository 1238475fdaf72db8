// PSF fonts of version 1, the form of the console fonts packaged with the distribution: a 4-byte
// header, 256 or 512 glyphs of one byte per row, and a table of 16-bit characters in which each
// glyph's entry lists single characters, then sequences (0xFFFE before each, skipped here), and
// ends with 0xFFFF.

#include "tools/fontconv/psf.h"

#include <zlib.h>

namespace fontconv {
namespace {

bool ReadAll(const std::string& path, std::vector<std::uint8_t>& data) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files unchanged
  if (file == nullptr) return false;
  std::uint8_t buffer[65536];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
    data.insert(data.end(), buffer, buffer + n);
  }
  bool ok = n == 0;
  gzclose(file);
  return ok;
}

// The glyph's rows, from `at` in the file.
std::vector<std::uint8_t> Rows(const std::vector<std::uint8_t>& data, std::size_t at,
                               std::size_t height) {
  return std::vector<std::uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(at),
                                   data.begin() + static_cast<std::ptrdiff_t>(at + height));
}

bool Load(const std::vector<std::uint8_t>& data, PsfFont& font, std::string& error) {
  constexpr std::uint8_t kMode512 = 0x01, kModeHasTable = 0x02;
  std::uint8_t mode = data[2];
  font.height = data[3];
  std::size_t count = (mode & kMode512) ? 512 : 256;
  std::size_t height = font.height;
  std::size_t table = 4 + count * height;
  if (!(mode & kModeHasTable)) {
    error = "the font has no table of the characters its glyphs show";
    return false;
  }
  if (table > data.size()) {
    error = "the glyphs run past the end of the file";
    return false;
  }
  std::size_t at = table;
  for (std::size_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequence = false;
    for (;;) {
      if (at + 2 > data.size()) {
        error = "the character table is cut short";
        return false;
      }
      std::uint32_t value = data[at] | static_cast<std::uint32_t>(data[at + 1]) << 8;
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) in_sequence = true;
      // The first glyph that shows a character is the one it is found by.
      if (!in_sequence) font.glyphs.emplace(value, Rows(data, 4 + glyph * height, height));
    }
  }
  return true;
}

}  // namespace

bool LoadPsf(const std::string& path, PsfFont& font, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!ReadAll(path, data)) {
    error = path + ": cannot be read";
    return false;
  }
  bool ok;
  if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
    ok = Load(data, font, error);
  } else {
    error = "not a PSF font of version 1";
    ok = false;
  }
  if (!ok) error = path + ": " + error;
  return ok;
}

}  // namespace fontconv
