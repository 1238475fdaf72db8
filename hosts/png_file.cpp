#include "hosts/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace pc {

namespace {

// libpng's failures come back here as a false from WriteRows; the caller says what failed, so
// libpng's own line on standard error is left out.
extern "C" void QuietPngError(png_structp png, png_const_charp /*message*/) {
  png_longjmp(png, 1);
}

bool WriteRows(png_structp png, png_infop info, std::FILE* file, const Image& image) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3);
  }
  png_write_end(png, nullptr);
  return true;
}
}  // namespace

bool WritePng(const std::string& path, const Image& image, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietPngError, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  errno = 0;
  bool ok = png && info && WriteRows(png, info, file, image);
  // A write the disk refused (full) says why; a fault of the encoder itself does not.
  int write_error = std::ferror(file) != 0 ? errno : 0;
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) {
    ok = false;
    if (write_error == 0) write_error = errno;
  }
  if (!ok) {
    error = "cannot write '" + path +
            "': " + (write_error != 0 ? std::strerror(write_error) : "PNG encoding failed");
  }
  return ok;
}

}  // namespace pc
