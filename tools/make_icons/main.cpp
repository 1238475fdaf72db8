// qor_make_icons OUTDIR
//
// Writes the kit's icon as OUTDIR/hicolor/NxN/apps/qor.png for the sizes desktops look for,
// from the logo as tools/make_logo draws it. Run by the build; the same bytes every time.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/make_icons/icon_art.h"
#include "tools/png_out/png_out.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WriteRgbaPng(const std::filesystem::path& path, const icon::Icon& image) {
  return png_out::WritePng(path.string(), image.size, image.size, /*has_alpha=*/true,
                           reinterpret_cast<const std::uint8_t*>(image.pixels.data()));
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
