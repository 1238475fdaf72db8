// Drawing the glyph sheet (sheet.h) and saving it with libpng.

#include "tools/fontconv/sheet.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "tools/fontconv/cp437.h"

namespace fontconv {
namespace {

constexpr int kScale = 3;
constexpr int kCellWidth = 9;
constexpr int kGap = 2;  // between the cells of the grid, so each glyph's edges show

// Sample screens, written in Unicode and shown through the CP437 codes of their characters.
const char* const kSample[] = {
    "╔═══╦═══╗ ┌───┬───┐ ╒═══╤═══╕ ╓───╥───╖ ░░▒▒▓▓██ ▄▄▀▀ ▌▐▌▐",
    "║ A ║ b ║ │ C │ d │ │ E │ f │ ║ G ║ h ║ ░░▒▒▓▓██ ▀▀▄▄ ▐▌▐▌",
    "╠═══╬═══╣ ├───┼───┤ ╞═══╪═══╡ ╟───╫───╢ ┌┬┐╔╦╗╒╤╕╓╥╖",
    "║   ║   ║ │   │   │ │   │   │ ║   ║   ║ ├┼┤╠╬╣╞╪╡╟╫╢",
    "╚═══╩═══╝ └───┴───┘ ╘═══╧═══╛ ╙───╨───╜ └┴┘╚╩╝╘╧╛╙╨╜",
    "The quick brown fox jumps over the lazy dog. 0123456789 (){}[]<>",
    "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! #$%&*+-=/\\|_^~`'\":;,.?@",
    "Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ",
    "á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « » α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩",
    "≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ► ◄",
    "↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼ ⌂  Hello, world: fig. Agypq 1Il| 0Oo",
};

std::vector<std::uint32_t> Decode(const char* text) {
  std::vector<std::uint32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    std::uint32_t c = *p++;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more) c &= 0x3Fu >> more;
    for (; more > 0 && *p; --more) c = c << 6 | (*p++ & 0x3Fu);
    out.push_back(c);
  }
  return out;
}

struct Canvas {
  int width, height;
  std::vector<std::uint8_t> rgb;
  void Fill(int x, int y, int w, int h, std::uint32_t colour) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        std::size_t at = (static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(i)) *
                         3;
        rgb[at] = static_cast<std::uint8_t>(colour >> 16);
        rgb[at + 1] = static_cast<std::uint8_t>(colour >> 8);
        rgb[at + 2] = static_cast<std::uint8_t>(colour);
      }
    }
  }
};

// One character cell as a VGA shows it in text mode, at (x, y) in screen dots.
void DrawCell(Canvas& canvas, const fonttable::Table& table, int code, int x, int y,
              std::uint32_t ink, std::uint32_t paper) {
  const fonttable::Glyph& glyph = table.glyphs[static_cast<std::size_t>(code)];
  for (int r = 0; r < table.height; ++r) {
    unsigned bits = glyph.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < kCellWidth; ++c) {
      bool dot = c < 8 ? (bits >> (7 - c)) & 1 : code >= 0xC0 && code <= 0xDF && (bits & 1);
      canvas.Fill((x + c) * kScale, (y + r) * kScale, kScale, kScale, dot ? ink : paper);
    }
  }
}

}  // namespace

bool WriteSheet(const fonttable::Table& table, const std::string& path, std::string& error) {
  std::map<std::uint32_t, int> codes;
  for (int code = 255; code >= 1; --code)
    codes[Cp437()[static_cast<std::size_t>(code)].code_point] = code;
  codes[0x20] = 0x20;

  int grid_w = 16 * (kCellWidth + kGap) + kGap;
  int grid_h = 16 * (table.height + kGap) + kGap;
  int sample_cols = 0;
  for (const char* line : kSample)
    sample_cols = std::max<int>(sample_cols, static_cast<int>(Decode(line).size()));
  int width = std::max(grid_w, sample_cols * kCellWidth + 2 * kGap);
  int rows = static_cast<int>(std::size(kSample));
  int height = grid_h + kGap * 4 + rows * table.height + kGap;

  Canvas canvas{width * kScale, height * kScale, {}};
  canvas.rgb.assign(
      static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height) * 3, 0);
  canvas.Fill(0, 0, canvas.width, canvas.height, 0x203050);

  for (int code = 0; code < 256; ++code) {
    int x = kGap + (code % 16) * (kCellWidth + kGap);
    int y = kGap + (code / 16) * (table.height + kGap);
    DrawCell(canvas, table, code, x, y, 0xE0E0E0, 0x000000);
  }
  int top = grid_h + kGap * 4;
  for (int row = 0; row < rows; ++row) {
    std::vector<std::uint32_t> text = Decode(kSample[row]);
    text.resize(static_cast<std::size_t>(sample_cols), 0x20);
    for (std::size_t col = 0; col < text.size(); ++col) {
      auto found = codes.find(text[col]);
      int code = found == codes.end() ? 0x3F : found->second;
      DrawCell(canvas, table, code, kGap + static_cast<int>(col) * kCellWidth,
               top + row * table.height, 0xAAAAAA, 0x0000AA);
    }
  }

  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = path + ": cannot be written";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = path + ": the PNG could not be written";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width),
               static_cast<png_uint_32>(canvas.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < canvas.height; ++y) {
    png_write_row(
        png, &canvas.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) * 3]);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

}  // namespace fontconv
