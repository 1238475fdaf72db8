#include "qorart/render/palette_png.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace qorart {

namespace {

// How hard the compressor looks for repeats: among its fast levels, the one whose pictures of
// tall pieces are a sixth smaller than the fastest's for much the same time; the levels above
// take twice as long or more.
constexpr int kCompressionLevel = 3;

// libpng's failures come back as a false from the calls below, each of which holds nothing that
// needs undoing when libpng jumps back into it; the caller says what failed.
extern "C" void QuietPalettePngError(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

bool StartEncoding(png_structp png, png_infop info, std::FILE* file, int width, png_uint_32 lines,
                   int bit_depth, const png_color* colours, int count) {
  const int colour_type = count == 0 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE;
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_user_limits(png, PalettePng::kMaxLines, PalettePng::kMaxLines);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), lines, bit_depth, colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (count != 0) png_set_PLTE(png, info, colours, count);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, kCompressionLevel);
  png_write_info(png, info);
  return true;
}

bool EncodeLine(png_structp png, png_const_bytep line) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, line);
  return true;
}

bool EndEncoding(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

}  // namespace

struct PalettePng::Encoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0;
  bool is_four_bits = false;
  bool is_rgb = false;
  std::uint64_t lines_left = 0;
  std::vector<std::uint8_t> packed;  // one line as the PNG holds it

  ~Encoder() { png_destroy_write_struct(&png, &info); }
};

PalettePng::PalettePng() = default;
PalettePng::~PalettePng() = default;

std::unique_ptr<PalettePng::Encoder> PalettePng::NewEncoder(int width, std::uint64_t lines,
                                                            std::string& error) {
  if (lines > kMaxLines) {
    error = "the picture would be " + std::to_string(lines) + " lines tall; a PNG holds at most " +
            std::to_string(kMaxLines);
    return nullptr;
  }
  if (width <= 0 || lines == 0) {
    error = "no picture to write";
    return nullptr;
  }
  auto encoder = std::make_unique<Encoder>();
  encoder->png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPalettePngError, nullptr);
  if (encoder->png != nullptr) encoder->info = png_create_info_struct(encoder->png);
  if (encoder->info == nullptr) {
    error = "out of memory for the PNG encoder";
    return nullptr;
  }
  encoder->width = width;
  encoder->lines_left = lines;
  return encoder;
}

bool PalettePng::Start(std::FILE* file, int width, std::uint64_t lines,
                       std::span<const pc::Rgb8> palette, std::string& error) {
  encoder_.reset();
  auto encoder = NewEncoder(width, lines, error);
  if (!encoder) return false;
  if (palette.empty() || palette.size() > 256) {
    error = "no picture to write";
    return false;
  }
  std::vector<png_color> colours;
  for (const pc::Rgb8& c : palette) colours.push_back({c.red, c.green, c.blue});
  encoder->is_four_bits = palette.size() <= 16;
  encoder->packed.resize(encoder->is_four_bits ? (static_cast<std::size_t>(width) + 1) / 2
                                               : static_cast<std::size_t>(width));
  if (!StartEncoding(encoder->png, encoder->info, file, width, static_cast<png_uint_32>(lines),
                     encoder->is_four_bits ? 4 : 8, colours.data(),
                     static_cast<int>(colours.size()))) {
    error = "PNG encoding failed";
    return false;
  }
  encoder_ = std::move(encoder);
  return true;
}

bool PalettePng::StartRgb(std::FILE* file, int width, std::uint64_t lines, std::string& error) {
  encoder_.reset();
  auto encoder = NewEncoder(width, lines, error);
  if (!encoder) return false;
  encoder->is_rgb = true;
  if (!StartEncoding(encoder->png, encoder->info, file, width, static_cast<png_uint_32>(lines), 8,
                     nullptr, 0)) {
    error = "PNG encoding failed";
    return false;
  }
  encoder_ = std::move(encoder);
  return true;
}

bool PalettePng::Write(std::span<const std::uint8_t> dots) {
  if (!encoder_) return false;
  Encoder& e = *encoder_;
  const std::size_t width = static_cast<std::size_t>(e.width) * (e.is_rgb ? 3 : 1);
  for (std::size_t at = 0; at + width <= dots.size(); at += width) {
    if (e.lines_left == 0) return false;
    const std::uint8_t* line = dots.data() + at;
    if (e.is_four_bits) {
      // Two dots a byte, the first in the high half.
      for (std::size_t i = 0; i < width / 2; ++i)
        e.packed[i] = static_cast<std::uint8_t>((line[2 * i] << 4) | (line[2 * i + 1] & 0x0F));
      if (width % 2 != 0) e.packed.back() = static_cast<std::uint8_t>(line[width - 1] << 4);
      line = e.packed.data();
    }
    if (!EncodeLine(e.png, line)) {
      // After a failure libpng's state is undefined: the picture is over.
      encoder_.reset();
      return false;
    }
    --e.lines_left;
  }
  return dots.size() % width == 0;
}

bool PalettePng::Finish() {
  if (!encoder_ || encoder_->lines_left != 0) return false;
  const bool ok = EndEncoding(encoder_->png, encoder_->info);
  encoder_.reset();
  return ok;
}

}  // namespace qorart
