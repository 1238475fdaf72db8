// The PC's frame as a terminal picture (terminal_picture.h).

#include "hosts/terminal/terminal_picture.h"

#include <sixel.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace pc {

namespace {

// Fits a frame into a terminal's cells, enlarges it, finds the rows that changed and turns pixels
// into sixel or kitty commands. PlacePicture gives the scale that EnlargeImage can then apply, and
// ChangedRows gives a band in the form SixelEncoder::Encode takes. The encoders append to a string
// of the caller's, so nothing here writes to the terminal itself. Only SixelEncoder keeps state
// between calls: its libsixel output and two buffers it reuses.
constexpr std::size_t kKittyChunk = 4096;  // base64 bytes per command, as the protocol asks

// Rounds up, for `a` not negative and `b` above zero: 410 pixels in cells of 20 give 429 / 20 =
// 21.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

// The kitty commands that carry `rgb` (width x height, 3 bytes a pixel), the first with `keys`.
void KittyCommands(std::string_view keys, const std::uint8_t* rgb, int width, int height,
                   std::string& out) {
  const uLong raw_size = static_cast<uLong>(width) * static_cast<uLong>(height) * 3;
  std::vector<std::uint8_t> packed(compressBound(raw_size));
  // Goes in as the room in `packed` and comes out as the bytes compress2 used, so only that many
  // are encoded below.
  uLongf packed_size = packed.size();
  compress2(packed.data(), &packed_size, rgb, raw_size, 1);
  const std::string payload = Base64(packed.data(), packed_size);
  std::size_t at = 0;
  bool is_first = true;
  do {
    // 4096 is a multiple of 4, so a cut never splits a base64 group. A payload of 10000 bytes goes
    // out as 4096, 4096 and 1808, marked m=1, m=1 and m=0.
    const std::size_t size = std::min(kKittyChunk, payload.size() - at);
    const bool is_last = at + size >= payload.size();
    out += "\x1b_G";
    if (is_first) {
      out += keys;
      // The size and format go with the first command only; later ones carry just `m`. q=2 keeps
      // the terminal from answering, since an answer would arrive as keyboard input.
      out += ",f=24,o=z,q=2,s=" + std::to_string(width) + ",v=" + std::to_string(height) + ",";
    }
    out += is_last ? "m=0;" : "m=1;";
    out.append(payload, at, size);
    out += "\x1b\\";
    at += size;
    is_first = false;
  } while (at < payload.size());
}

}  // namespace

PicturePlacement PlacePicture(const PictureRoom& room, int width, int height) {
  PicturePlacement p;
  p.cell_width = room.cell_width;
  p.cell_height = room.cell_height;
  if (p.cell_width <= 0 || p.cell_height <= 0) {
    if (room.text_width > 0 && room.text_height > 0 && room.columns > 0 && room.lines > 0) {
      p.cell_width = room.text_width / room.columns;
      p.cell_height = room.text_height / room.lines;
    }
    // Tested again because the division above can give 0, when the text area has fewer pixels than
    // cells.
    if (p.cell_width <= 0 || p.cell_height <= 0) {
      p.cell_width = kFallbackCellWidth;
      p.cell_height = kFallbackCellHeight;
    }
  }
  // With a single line there is no room beside the status line. The early returns leave scale 0
  // but keep the cell size worked out above.
  if (width <= 0 || height <= 0 || room.lines < 2) return p;
  // The last line stays text.
  const int room_width = room.columns * p.cell_width;
  const int room_height = (room.lines - 1) * p.cell_height;
  // Whole-number division, so a frame larger than the room gives 0. In 80x24 cells of 10x20 the
  // room is 800x460: a 720x400 frame gets scale 1, a 320x200 one gets 2.
  int scale = std::min(room_width / width, room_height / height);
  if (room.max_width > 0) scale = std::min(scale, room.max_width / width);
  if (room.max_height > 0) scale = std::min(scale, room.max_height / height);
  if (scale < 1) return p;
  p.scale = scale;
  p.lines = CeilDiv(height * scale, p.cell_height);
  const int columns = CeilDiv(width * scale, p.cell_width);
  p.line = (room.lines - 1 - p.lines) / 2;
  p.column = (room.columns - columns) / 2;
  p.status_line = p.line + p.lines;
  return p;
}

// `in` and `out` must be different images, as `out` is resized before `in` is read.
void EnlargeImage(const Image& in, int scale, Image& out) {
  out.width = in.width * scale;
  out.height = in.height * scale;
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  const std::size_t out_row = static_cast<std::size_t>(out.width) * 3;
  for (int y = 0; y < in.height; ++y) {
    const std::uint8_t* source = in.rgb.data() + static_cast<std::size_t>(y) * in.width * 3;
    // Source row y becomes output rows y * scale onwards: at scale 2, row 5 fills rows 10 and 11.
    // The first is built pixel by pixel, the others are copied from it.
    std::uint8_t* row = out.rgb.data() + static_cast<std::size_t>(y) * scale * out_row;
    std::uint8_t* at = row;
    for (int x = 0; x < in.width; ++x, source += 3) {
      for (int i = 0; i < scale; ++i, at += 3) std::memcpy(at, source, 3);
    }
    for (int i = 1; i < scale; ++i) std::memcpy(row + i * out_row, row, out_row);
  }
}

RowBand ChangedRows(const Image& a, const Image& b) {
  // Besides reporting a full change, this keeps the memcmp below from reading past the smaller
  // image.
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) {
    return {0, std::max(a.height, b.height)};
  }
  const std::size_t row = static_cast<std::size_t>(a.width) * 3;
  auto same = [&](int y) {
    return std::memcmp(a.rgb.data() + y * row, b.rgb.data() + y * row, row) == 0;
  };
  int first = 0;
  while (first < a.height && same(first)) ++first;
  if (first == a.height) return {};
  // Row `first` is known to differ, so the search from the bottom stops there at the latest. If
  // only rows 16 and 40 differ the band is {16, 41}, with the equal rows between them included.
  int end = a.height;
  while (end > first && same(end - 1)) --end;
  return {first, end};
}

SixelEncoder::SixelEncoder() {
  // libsixel hands `this` back to Write, so the encoder must stay at one address. If this fails,
  // output_ stays null and Encode returns false.
  if (sixel_output_new(&output_, &SixelEncoder::Write, this, nullptr) != SIXEL_OK) {
    output_ = nullptr;
    return;
  }
  // 7-bit controls: terminals in UTF-8 take a C1 byte for the start of a character.
  sixel_output_set_8bit_availability(output_, 0);
  sixel_output_set_palette_type(output_, SIXEL_PALETTETYPE_RGB);
}

SixelEncoder::~SixelEncoder() {
  if (output_ != nullptr) sixel_output_unref(output_);
}

// libsixel calls this with each piece of output. sink_ is set only while Encode runs sixel_encode;
// at other times the bytes are dropped but still reported as taken.
int SixelEncoder::Write(char* data, int size, void* self) {
  auto* encoder = static_cast<SixelEncoder*>(self);
  if (encoder->sink_ != nullptr && size > 0) encoder->sink_->append(data, size);
  return size;
}

bool SixelEncoder::Encode(const Image& picture, int first, int end, std::string& out) {
  if (output_ == nullptr || first < 0 || end > picture.height || end <= first) return false;
  // The band's colours, in the order met, and each pixel's index among them.
  const std::size_t pixels = static_cast<std::size_t>(picture.width) * (end - first);
  indices_.resize(pixels);
  palette_.clear();
  std::unordered_map<std::uint32_t, std::uint8_t> index_of;
  // No 24-bit colour has this value, so the first pixel always goes through the map. After that, a
  // run of one colour costs a single lookup.
  std::uint32_t last = 0xFFFFFFFF;
  std::uint8_t last_index = 0;
  const std::uint8_t* rgb =
      picture.rgb.data() + static_cast<std::size_t>(first) * picture.width * 3;
  for (std::size_t i = 0; i < pixels; ++i, rgb += 3) {
    const std::uint32_t colour = (std::uint32_t{rgb[0]} << 16) | (rgb[1] << 8) | rgb[2];
    if (colour != last) {
      auto it = index_of.find(colour);
      if (it == index_of.end()) {
        // Stops at the 257th colour, before an index would wrap in its byte.
        if (index_of.size() == 256) return false;
        it = index_of.emplace(colour, static_cast<std::uint8_t>(index_of.size())).first;
        palette_.insert(palette_.end(), rgb, rgb + 3);
      }
      last = colour;
      last_index = it->second;
    }
    indices_[i] = last_index;
  }
  const int colours = static_cast<int>(index_of.size());
  sixel_dither_t* dither = nullptr;
  if (sixel_dither_new(&dither, colours, nullptr) != SIXEL_OK) return false;
  sixel_dither_set_palette(dither, palette_.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
  // `out` is first touched from here on, so the failures above leave it as it was.
  sink_ = &out;
  const SIXELSTATUS status =
      sixel_encode(indices_.data(), picture.width, end - first, 8, dither, output_);
  sink_ = nullptr;
  sixel_dither_unref(dither);
  return SIXEL_SUCCEEDED(status);
}

// The keys end without a comma, since KittyCommands adds its own after them.
void KittyPlace(const Image& picture, int image, std::string& out) {
  KittyCommands("a=T,i=" + std::to_string(image) + ",p=1,C=1", picture.rgb.data(), picture.width,
                picture.height, out);
}

void KittyDelete(int image, std::string& out) {
  out += "\x1b_Ga=d,d=I,i=" + std::to_string(image) + ",q=2\x1b\\";
}

std::string_view KittyClear() {
  // The capital A also frees the images' data; a small one would only take them off the screen.
  return "\x1b_Ga=d,d=A,q=2\x1b\\";
}

std::string Base64(const std::uint8_t* data, std::size_t size) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v = (std::uint32_t{data[i]} << 16) | (data[i + 1] << 8) | data[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 0x3F];
  }
  // One byte left over gives two digits and "==", two give three digits and "=". The single byte
  // 0x4D becomes 0x4D0000, whose top digits are 19 and 16: "TQ==".
  if (i < size) {
    std::uint32_t v = std::uint32_t{data[i]} << 16;
    if (i + 1 < size) v |= data[i + 1] << 8;
    out += kAlphabet[(v >> 18) & 0x3F];
    out += kAlphabet[(v >> 12) & 0x3F];
    out += i + 1 < size ? kAlphabet[(v >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

}  // namespace pc
