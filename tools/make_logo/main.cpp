// qor_make_logo OUT.pcx [--preview OUT.png]
//
// Draws the QOR logo and writes it as the picture file that qorgen embeds; with --preview, also
// the screen the program shows after loading it. Refuses to write a file whose loaded screen
// would differ from the drawn picture, shifted as the loader shifts it.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/make_logo/logo_art.h"
#include "tools/make_logo/pcx_file.h"
#include "tools/make_logo/screen_preview.h"

namespace {

constexpr std::size_t kLoaderShift = 8;  // 60 leading zeros + 1 value byte - the 53 of the file

int Usage() {
  std::fprintf(stderr, "usage: qor_make_logo OUT.pcx [--preview OUT.png]\n");
  return 2;
}

// The loaded screen must be the picture moved kLoaderShift pixels on, and what the loader never
// reads must be black, since the screen keeps 0 there.
bool LoadsAsDrawn(const logo::Picture& picture, const logo::LoadedScreen& screen) {
  if (screen.overran || screen.pixels_written < kLoaderShift) return false;
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
    const std::uint8_t drawn = i < kLoaderShift ? 0 : picture.pixels[i - kLoaderShift];
    if (screen.pixels[i] != drawn) return false;
  }
  for (std::size_t i = screen.pixels.size() - kLoaderShift; i < picture.pixels.size(); ++i)
    if (picture.pixels[i] != 0) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pcx_path;
  std::string png_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--preview" && i + 1 < argc) {
      png_path = argv[++i];
    } else if (pcx_path.empty() && !arg.starts_with("--")) {
      pcx_path = arg;
    } else {
      return Usage();
    }
  }
  if (pcx_path.empty()) return Usage();

  const logo::Picture picture = logo::DrawLogo();
  const std::vector<std::uint8_t> file = logo::EncodePcx(picture);
  const logo::LoadedScreen screen = logo::LoadAsTheProgramDoes(file);
  if (!LoadsAsDrawn(picture, screen)) {
    std::fprintf(stderr, "qor_make_logo: the loader would not show the picture as drawn\n");
    return 1;
  }

  std::ofstream out(pcx_path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "qor_make_logo: cannot write %s\n", pcx_path.c_str());
    return 1;
  }
  if (!png_path.empty() && !logo::WriteScreenPng(png_path, screen, file)) {
    std::fprintf(stderr, "qor_make_logo: cannot write %s\n", png_path.c_str());
    return 1;
  }
  std::printf("%zu bytes; loader input %zu bytes, %zu pixels written, pending count %d\n",
              file.size(), screen.input_length, screen.pixels_written, screen.pending_count);
  return 0;
}
