// qor_make_icons OUTDIR
//
// Writes the kit's icon as OUTDIR/hicolor/NxN/apps/qor.png for the sizes desktops look for,
// from the logo as tools/make_logo draws it. Run by the build; the same bytes every time.

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/make_icons/icon_art.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WriteRgbaPng(const std::filesystem::path& path, const icon::Icon& image) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  const auto size = static_cast<png_uint_32>(image.size);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.size; ++y) {
    const auto* row =
        reinterpret_cast<png_const_bytep>(&image.pixels[static_cast<std::size_t>(y) * image.size]);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qor_make_icons OUTDIR\n");
    return 2;
  }
  static_assert(sizeof(icon::Rgba) == 4, "icon rows are written as RGBA bytes");
  const logo::Picture picture = logo::DrawLogo();
  const icon::Box box = icon::LogoBox(picture);
  for (int size : kSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "hicolor" / name / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!WriteRgbaPng(dir / "qor.png", icon::MakeIcon(picture, box, size))) {
      std::fprintf(stderr, "qor_make_icons: cannot write %s\n", (dir / "qor.png").c_str());
      return 1;
    }
  }
  return 0;
}
