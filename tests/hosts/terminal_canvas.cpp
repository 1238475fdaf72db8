// What a picture terminal would show of the bytes sent to it (terminal_canvas.h).

#include "tests/hosts/terminal_canvas.h"

#include <sixel.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace terminal_test {

namespace {

// Splits text such as "a=T,i=1" at its commas, and each piece at its first equals sign. A piece
// without one is dropped, and a repeated key keeps its last value.
std::map<std::string, std::string> Keys(std::string_view text) {
  std::map<std::string, std::string> keys;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    // Without a comma the count is npos, and substr then takes all that is left.
    const std::string_view pair = text.substr(0, comma);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos) {
      keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return keys;
}

// A missing key and a value that is not a number both read as 0, so callers cannot tell them from
// a real 0.
int Number(const std::map<std::string, std::string>& keys, const std::string& key) {
  const auto it = keys.find(key);
  return it == keys.end() ? 0 : std::atoi(it->second.c_str());
}

// Appends the decoded bytes to `out` and returns false at the first fault. Bytes from the groups
// before the fault stay in `out`.
bool DecodeBase64(std::string_view text, std::vector<std::uint8_t>& out) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  // Padding is required: text whose length is not a multiple of four is refused.
  if (text.size() % 4 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t v = 0;
    int bytes = 3;
    for (int j = 0; j < 4; ++j) {
      const char c = text[i + j];
      if (c == '=') {
        // Padding may stand only in the last group, and not in its first two places, since one
        // byte already needs two characters.
        if (i + 4 != text.size() || j < 2) return false;
        // The first '=' settles the count: in "Zg==" it stands at j = 2 and leaves one byte, in
        // "Zm8=" at j = 3 and leaves two. The shift by six still happens so that the bytes before
        // it line up.
        bytes = std::min(bytes, j - 1);
        v <<= 6;
        continue;
      }
      const int d = value(c);
      if (d < 0) return false;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    // The group's 24 bits go out high byte first: "Zm9v" gathers 0x666F6F, which is "foo".
    for (int j = 0; j < bytes; ++j) out.push_back(static_cast<std::uint8_t>(v >> (16 - 8 * j)));
  }
  return true;
}

}  // namespace

TerminalCanvas::TerminalCanvas(int columns, int lines, int cell_width, int cell_height)
    : columns_(columns), lines_(lines), cell_width_(cell_width), cell_height_(cell_height) {
  screen_.width = columns * cell_width;
  screen_.height = lines * cell_height;
  // Three bytes per pixel, all zero, so the screen starts black.
  screen_.rgb.assign(static_cast<std::size_t>(screen_.width) * screen_.height * 3, 0);
}

// Unfinished sequences wait in pending_ until a later call completes them. Every `break` in the
// loop leaves `i` on the escape that began such a sequence, and only the bytes before `i` are
// dropped at the end.
void TerminalCanvas::Feed(std::string_view bytes) {
  pending_ += bytes;
  std::size_t i = 0;
  const std::string& s = pending_;
  while (i < s.size()) {
    // Text is passed over without moving the cursor, so only cursor sequences decide where a
    // picture lands.
    if (s[i] != '\x1b') {
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) break;
    const char kind = s[i + 1];
    // ESC 7 saves the cursor and ESC 8 restores it. Before any save, the restore goes to the top
    // left cell.
    if (kind == '7' || kind == '8') {
      if (kind == '7') {
        saved_line_ = line_;
        saved_column_ = column_;
      } else {
        line_ = saved_line_;
        column_ = saved_column_;
      }
      i += 2;
      continue;
    }
    if (kind == '[') {
      std::size_t j = i + 2;
      while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7E)) ++j;
      if (j >= s.size()) break;
      // The final byte goes along with the parameters, as in "3;5H", because Control() chooses by
      // it.
      Control(std::string_view(s).substr(i + 2, j + 1 - (i + 2)));
      i = j + 1;
      continue;
    }
    if (kind == 'P' || kind == '_') {
      // Device control strings and application commands both run to ESC backslash. Until that has
      // arrived the whole string stays pending and is searched again on the next call.
      const std::size_t end = s.find("\x1b\\", i + 2);
      if (end == std::string::npos) break;
      if (kind == 'P') {
        // The sixel decoder wants the whole string with its introducer and terminator, while
        // Kitty() takes only the body between them.
        Sixel(std::string_view(s).substr(i, end + 2 - i));
      } else {
        Kitty(std::string_view(s).substr(i + 2, end - (i + 2)));
      }
      i = end + 2;
      continue;
    }
    // Any other escape counts as two bytes long, and what follows it is read as text.
    i += 2;
  }
  // The views handed to the handlers point into pending_, so nothing may be erased before the loop
  // is over.
  pending_.erase(0, i);
}

void TerminalCanvas::Control(std::string_view sequence) {
  const char final_byte = sequence.back();
  const std::string parameters(sequence.substr(0, sequence.size() - 1));
  if (final_byte == 'H' || final_byte == 'f') {
    int line = 1, column = 1;
    if (!parameters.empty()) {
      // Positions count from 1 on the wire, and a missing or zero parameter means 1.
      line = std::max(1, std::atoi(parameters.c_str()));
      const std::size_t semicolon = parameters.find(';');
      if (semicolon != std::string::npos) {
        column = std::max(1, std::atoi(parameters.c_str() + semicolon + 1));
      }
    }
    line_ = std::min(line, lines_) - 1;
    column_ = std::min(column, columns_) - 1;
  } else if (final_byte == 'J' && parameters == "2") {
    // Erasing the display blacks out the sixel pixels only; kitty images stay in images_ until
    // they are deleted.
    std::fill(screen_.rgb.begin(), screen_.rgb.end(), 0);
  }
}

void TerminalCanvas::Sixel(std::string_view sequence) {
  // A device control string is a sixel picture when its introducer ends in 'q'.
  const std::size_t q = sequence.find('q');
  // Between ESC P and the 'q' only digits and semicolons may stand. Other device control strings
  // are ignored without an error.
  if (q == std::string_view::npos ||
      sequence.substr(2, q - 2).find_first_not_of("0123456789;") != std::string_view::npos) {
    return;
  }
  // The decoder takes a non-const pointer, so it gets a copy.
  std::string bytes(sequence);
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  if (sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()),
                       static_cast<int>(bytes.size()), &pixels, &width, &height, &palette, &colours,
                       nullptr) != SIXEL_OK) {
    error_ = "a sixel picture that does not decode";
    return;
  }
  ++sixel_pictures_;
  const int left = column_ * cell_width_, top = line_ * cell_height_;
  for (int y = 0; y < height && top + y < screen_.height; ++y) {
    for (int x = 0; x < width && left + x < screen_.width; ++x) {
      // The decoder gives one palette index per pixel and three bytes per palette entry. Both
      // loops stop at the screen's edge, so a picture too large is cut off.
      std::memcpy(&screen_.rgb[((top + y) * screen_.width + left + x) * 3],
                  palette + 3 * pixels[y * width + x], 3);
    }
  }
  std::free(pixels);
  std::free(palette);
}

void TerminalCanvas::Kitty(std::string_view body) {
  if (!body.starts_with('G')) return;
  const std::size_t semicolon = body.find(';');
  // Without a semicolon the count is npos - 1, which substr cuts to the rest of the body.
  const auto keys = Keys(body.substr(1, semicolon - 1));
  const std::string_view payload =
      semicolon == std::string_view::npos ? std::string_view() : body.substr(semicolon + 1);
  // Only the first chunk carries the full keys, so they are kept for the whole command. Later
  // chunks add payload and say through `m` whether more follows.
  if (!is_kitty_partial_) {
    kitty_keys_ = std::string(body.substr(1, semicolon - 1));
    kitty_payload_.clear();
  }
  kitty_payload_ += payload;
  is_kitty_partial_ = Number(keys, "m") == 1;
  if (is_kitty_partial_) return;
  ++kitty_commands_;
  const auto command = Keys(kitty_keys_);
  // A command without an action key means "t", which is not among the actions accepted below.
  const std::string action = command.contains("a") ? command.at("a") : "t";
  if (action == "d") {
    const std::string what = command.contains("d") ? command.at("d") : "a";
    if (what == "A" || what == "a") {
      images_.clear();
    } else if (what == "I" || what == "i") {
      // A deletion without an id looks for image 0, and erasing an id that is not there changes
      // nothing.
      images_.erase(Number(command, "i"));
    } else {
      error_ = "a kitty deletion the reader does not know: d=" + what;
    }
    return;
  }
  if (action == "q") return;
  if (action != "T") {
    error_ = "a kitty action the reader does not know: " + action;
    return;
  }
  if (Number(command, "f") != 24 || !command.contains("o") || command.at("o") != "z") {
    error_ = "kitty pictures are expected as zlib-compressed RGB";
    return;
  }
  std::vector<std::uint8_t> packed;
  if (!DecodeBase64(kitty_payload_, packed)) {
    error_ = "a kitty payload that is not base64";
    return;
  }
  const int width = Number(command, "s"), height = Number(command, "v");
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  // uncompress reads `size` as the room available and sets it to the length written. Data too long
  // fails the call, and data too short is caught by comparing the sizes.
  uLongf size = rgb.size();
  if (uncompress(rgb.data(), &size, packed.data(), packed.size()) != Z_OK || size != rgb.size()) {
    error_ = "a kitty payload that does not inflate to s x v x 3 bytes";
    return;
  }
  // An id already in use is replaced, and its new order number brings it to the top. The cursor's
  // cell at this moment, after the last chunk, becomes its place.
  images_[Number(command, "i")] =
      Placement{pc::Image{width, height, std::move(rgb)}, line_, column_, ++placed_};
}

const TerminalCanvas::Placement* TerminalCanvas::Top() const {
  const Placement* top = nullptr;
  for (const auto& [id, placement] : images_) {
    // The map is sorted by image id, which says nothing about stacking, so the highest order
    // number is searched for.
    if (top == nullptr || placement.order > top->order) top = &placement;
  }
  return top;
}

const pc::Image& TerminalCanvas::Placed() const {
  // The result is a reference, so the empty image must outlive the call. A reference to a placed
  // image holds only until that image is replaced or deleted.
  static const pc::Image kNone;
  const Placement* top = Top();
  return top != nullptr ? top->image : kNone;
}

int TerminalCanvas::placement_line() const {
  const Placement* top = Top();
  // Lines count from 0, so -1 can only mean that no image is placed.
  return top != nullptr ? top->line : -1;
}

int TerminalCanvas::placement_column() const {
  const Placement* top = Top();
  return top != nullptr ? top->column : -1;
}

pc::Image TerminalCanvas::Pixels(int x, int y, int width, int height) const {
  pc::Image out{width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  std::vector<const Placement*> order;
  for (const auto& [id, placement] : images_) order.push_back(&placement);
  // Sorted from oldest to newest, so that in the loop below the last image covering a pixel wins.
  std::sort(order.begin(), order.end(),
            [](const Placement* a, const Placement* b) { return a->order < b->order; });
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int sx = x + column, sy = y + row;
      const std::uint8_t* from = nullptr;
      if (sx >= 0 && sy >= 0 && sx < screen_.width && sy < screen_.height) {
        from = &screen_.rgb[(sy * screen_.width + sx) * 3];
      }
      for (const Placement* p : order) {
        const int left = p->column * cell_width_, top = p->line * cell_height_;
        if (sx >= left && sx < left + p->image.width && sy >= top && sy < top + p->image.height) {
          from = &p->image.rgb[((sy - top) * p->image.width + sx - left) * 3];
        }
      }
      // A pixel outside the screen and outside every image has no source and stays black.
      if (from != nullptr) std::memcpy(&out.rgb[(row * width + column) * 3], from, 3);
    }
  }
  return out;
}

}  // namespace terminal_test
