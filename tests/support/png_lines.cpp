/*
 * Decodes a PNG through libpng one row at a time into a single reused RGB buffer. The constructor
 * opens the file and has ReadHeader set up the conversion; Next then fetches rows through
 * ReadLine, and Skip and ReadPng are loops over Next. A libpng error while reading jumps back into
 * ReadHeader or ReadLine, which turn it into false.
 */
#include "tests/support/png_lines.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace qor_test {

namespace {

// libpng requires an error handler not to return, hence the jump.
extern "C" void QuietTestPngReadError(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

struct Header {
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;
};

bool ReadHeader(png_structp png, png_infop info, std::FILE* file, Header& header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // Lifts libpng's default limit of a million pixels per side, which a very tall picture would
  // exceed.
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(png, info);
  png_get_IHDR(png, info, &header.width, &header.height, &header.bit_depth, &header.colour_type,
               nullptr, nullptr, nullptr);
  // Everything as 8-bit RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  // Expansion can turn transparency into an alpha channel; dropping it keeps three bytes per
  // pixel.
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // Needed before png_get_rowbytes, which otherwise would not count the conversions above.
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<png_size_t>(header.width) * 3;
}

bool ReadLine(png_structp png, png_bytep line) {
  // Armed anew for each row, because the jump point set in ReadHeader died when that function
  // returned.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_row(png, line, nullptr);
  return true;
}

}  // namespace

struct PngLines::Reader {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Also cleans up after a constructor that returned early: libpng accepts a null `png` here.
  ~Reader() {
    png_destroy_read_struct(&png, &info, nullptr);
    if (file != nullptr) std::fclose(file);
  }
};

PngLines::PngLines(const std::filesystem::path& path) : reader_(std::make_unique<Reader>()) {
  reader_->file = std::fopen(path.c_str(), "rb");
  if (reader_->file == nullptr) return;
  reader_->png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietTestPngReadError, nullptr);
  if (reader_->png == nullptr) return;
  reader_->info = png_create_info_struct(reader_->png);
  if (reader_->info == nullptr) return;
  Header header;
  if (!ReadHeader(reader_->png, reader_->info, reader_->file, header)) return;
  width_ = static_cast<int>(header.width);
  height_ = header.height;
  bit_depth_ = header.bit_depth;
  is_palette_ = header.colour_type == PNG_COLOR_TYPE_PALETTE;
  ok_ = true;
  line_.resize(static_cast<std::size_t>(width_) * 3);
}

PngLines::~PngLines() = default;

// The returned reference is to the shared line buffer, so the next call overwrites its contents.
// After a fault ok() turns false and later calls stay empty.
const std::vector<std::uint8_t>& PngLines::Next() {
  static const std::vector<std::uint8_t> kNone;
  if (!ok_ || read_ >= height_) return kNone;
  if (!ReadLine(reader_->png, line_.data())) {
    ok_ = false;
    return kNone;
  }
  ++read_;
  return line_;
}

// Running past the last line also gives false: with 2 lines left, Skip(3) fails.
bool PngLines::Skip(std::uint32_t lines) {
  for (std::uint32_t i = 0; i < lines; ++i)
    if (Next().empty()) return false;
  return true;
}

pc::Image ReadPng(const std::filesystem::path& path) {
  PngLines lines(path);
  pc::Image image;
  if (!lines.ok()) return image;
  image.width = lines.width();
  image.height = static_cast<int>(lines.height());
  for (std::uint32_t y = 0; y < lines.height(); ++y) {
    const std::vector<std::uint8_t>& line = lines.Next();
    // A fault partway gives an empty picture, not the rows read so far.
    if (line.empty()) return {};
    image.rgb.insert(image.rgb.end(), line.begin(), line.end());
  }
  return image;
}

}  // namespace qor_test
