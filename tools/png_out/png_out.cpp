/*
 * Writes packed 8-bit RGB or RGBA rows to a PNG file through libpng; once the file is open,
 * failures before the final close share one cleanup branch.
 */
#include "tools/png_out/png_out.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>

namespace png_out {

bool WritePng(const std::string& path, int width, int height, bool has_alpha,
              const std::uint8_t* pixels) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // With no error handler given, libpng reports an error by jumping back here; the null test comes
  // first because png_jmpbuf needs a valid png.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               has_alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * (has_alpha ? 4 : 3);
  for (int y = 0; y < height; ++y)
    png_write_row(png, pixels + static_cast<std::size_t>(y) * row_bytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the file only on closing, so the result of fclose decides success.
  return std::fclose(out) == 0;
}

}  // namespace png_out
