// A note beside the picture (margin_note.h).

#include "hosts/window/margin_note.h"

#include <algorithm>

#include "pc/fonts/fonts.h"

namespace pc {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
// Space kept between the note and the edges of its bar, in pixels.
constexpr int kPadding = 8;
// The VGA's grey (colour 7) and black.
constexpr std::uint32_t kDot = 0xFFAAAAAA;
constexpr std::uint32_t kBlank = 0xFF000000;

// `text`'s words in lines of at most `columns` characters; a word longer than a line is cut.
std::vector<std::string> Wrap(std::string_view text, int columns) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) break;
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string word(text.substr(at, end - at));
    at = end;
    if (static_cast<int>(word.size()) > columns) word.resize(static_cast<std::size_t>(columns));
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > columns) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

MarginNote PlaceMarginNote(Size output, Rect picture, std::string_view text) {
  MarginNote note;
  if (text.empty()) return note;
  const int side = picture.x;                            // the bar at the left
  const int below = output.h - (picture.y + picture.h);  // the bar at the bottom
  const int above = picture.y;                           // the bar at the top
  const int across = std::max(above, below);
  const bool is_side = side > across;
  const int room_w = (is_side ? side : output.w) - 2 * kPadding;
  const int room_h = (is_side ? output.h : across) - 2 * kPadding;
  for (int scale = 2; scale >= 1; --scale) {
    const int columns = room_w / (kGlyphWidth * scale);
    const int rows = room_h / (kGlyphHeight * scale);
    if (columns < 1 || rows < 1) continue;
    std::vector<std::string> lines;
    if (is_side) {
      lines = Wrap(text, columns);
      if (static_cast<int>(lines.size()) > rows) {
        if (scale > 1) continue;
        lines.resize(static_cast<std::size_t>(rows));
      }
    } else {
      std::string line(text);
      if (static_cast<int>(line.size()) > columns) {
        if (scale > 1) continue;
        line.resize(static_cast<std::size_t>(columns));
      }
      lines.push_back(line);
    }
    std::size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    note.scale = scale;
    note.rect.x = kPadding;
    note.rect.y = (is_side || below < above ? 0 : picture.y + picture.h) + kPadding;
    note.rect.w = static_cast<int>(widest) * kGlyphWidth * scale;
    note.rect.h = static_cast<int>(lines.size()) * kGlyphHeight * scale;
    note.lines = std::move(lines);
    return note;
  }
  return note;
}

std::vector<std::uint32_t> DrawMarginNote(const MarginNote& note) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(note.rect.w) * note.rect.h, kBlank);
  const auto& font = Font8x16();
  for (std::size_t line = 0; line < note.lines.size(); ++line) {
    const std::string& text = note.lines[line];
    for (std::size_t column = 0; column < text.size(); ++column) {
      const auto code = static_cast<std::uint8_t>(text[column]);
      for (int dot_y = 0; dot_y < kGlyphHeight; ++dot_y) {
        const std::uint8_t bits = font[code * kGlyphHeight + dot_y];
        for (int dot_x = 0; dot_x < kGlyphWidth; ++dot_x) {
          if ((bits & (0x80 >> dot_x)) == 0) continue;
          const int x0 = (static_cast<int>(column) * kGlyphWidth + dot_x) * note.scale;
          const int y0 = (static_cast<int>(line) * kGlyphHeight + dot_y) * note.scale;
          for (int y = y0; y < y0 + note.scale; ++y)
            for (int x = x0; x < x0 + note.scale; ++x)
              pixels[static_cast<std::size_t>(y) * note.rect.w + x] = kDot;
        }
      }
    }
  }
  return pixels;
}

}  // namespace pc
