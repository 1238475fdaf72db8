#pragma once
// The tools' one PNG writer: 8-bit RGB or RGBA rows, libpng's default compression, so that a
// tool run at build time writes the same bytes every time.

#include <cstdint>
#include <string>

namespace png_out {

// `pixels` holds `height` rows of `width` pixels, 3 bytes a pixel (RGB) or 4 (RGBA, `has_alpha`).
// Returns false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, bool has_alpha,
              const std::uint8_t* pixels);

}  // namespace png_out
