// Reads the tables of a PCF font that a bitmap glyph needs: accelerators (font ascent and
// descent), metrics, bitmaps and encodings. Each table starts with its own format word, which
// gives its byte order, bit order, row padding and scan unit.

#include "tools/fontconv/pcf.h"

#include <zlib.h>

#include <stdexcept>

namespace fontconv {
namespace {

// Turns a PCF font file, plain or gzip-compressed, into a map from character code to glyph with
// its dots as booleans. LoadPcf reads the whole file into memory, then Load walks it, opening a
// fresh Reader at the offset the table of contents gives for each table. Metrics must be read
// before bitmaps, since they give each glyph's size, and both before encodings, which refer to
// glyphs by index. Malformed data raises Fault, which LoadPcf turns into an error message.
constexpr std::uint32_t kAccelerators = 1u << 1;
constexpr std::uint32_t kMetrics = 1u << 2;
constexpr std::uint32_t kBitmaps = 1u << 3;
constexpr std::uint32_t kEncodings = 1u << 5;
constexpr std::uint32_t kBdfAccelerators = 1u << 8;

constexpr std::uint32_t kCompressedMetrics = 0x100;
constexpr std::uint32_t kByteOrderMsb = 1u << 2;
constexpr std::uint32_t kBitOrderMsb = 1u << 3;

struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the values of one table in the byte order its format word gives.
class Reader {
 public:
  // The format word is little-endian in every table, so it is read with a fixed order; the later
  // reads depend on it through msb().
  Reader(const std::vector<std::uint8_t>& data, std::size_t offset) : data_(data), pos_(offset) {
    format_ = Get32(false);
  }
  std::uint32_t format() const { return format_; }
  bool msb() const { return (format_ & kByteOrderMsb) != 0; }
  std::uint8_t U8() {
    Need(1);
    return data_[pos_++];
  }
  // The cast to 16 bits restores the sign: 0xFFFE becomes -2, not 65534.
  std::int32_t I16() { return static_cast<std::int16_t>(Get16(msb())); }
  std::uint32_t U16() { return Get16(msb()); }
  std::uint32_t U32() { return Get32(msb()); }
  std::size_t pos() const { return pos_; }
  void Skip(std::size_t n) {
    Need(n);
    pos_ += n;
  }

 private:
  void Need(std::size_t n) const {
    if (pos_ + n > data_.size()) throw Fault("a table runs past the end of the file");
  }
  std::uint32_t Get16(bool big) {
    Need(2);
    std::uint32_t a = data_[pos_], b = data_[pos_ + 1];
    pos_ += 2;
    return big ? (a << 8 | b) : (b << 8 | a);
  }
  std::uint32_t Get32(bool big) {
    Need(4);
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      std::uint32_t byte = data_[pos_ + static_cast<std::size_t>(i)];
      v |= big ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    pos_ += 4;
    return v;
  }

  const std::vector<std::uint8_t>& data_;
  std::size_t pos_;
  std::uint32_t format_ = 0;
};

struct Metrics {
  int left, right, width, ascent, descent;
};

// Appends the unpacked bytes to data. gzread returns 0 at the end and a negative number on
// failure, so a failed read can leave part of the file in data.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& data) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files unchanged
  if (file == nullptr) return false;
  std::uint8_t buffer[65536];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  bool ok = n == 0;
  gzclose(file);
  return ok;
}

void Load(const std::vector<std::uint8_t>& data, PcfFont& font) {
  if (data.size() < 8 || data[0] != 1 || data[1] != 'f' || data[2] != 'c' || data[3] != 'p') {
    throw Fault("not a PCF font");
  }
  // The table of contents is little-endian whatever the tables use. Bytes are widened before
  // shifting so that the top one cannot land in an int's sign bit.
  auto le32 = [&](std::size_t at) {
    if (at + 4 > data.size()) throw Fault("the table of contents is cut short");
    return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
           static_cast<std::uint32_t>(data[at + 2]) << 16 |
           static_cast<std::uint32_t>(data[at + 3]) << 24;
  };
  std::map<std::uint32_t, std::size_t> tables;  // type -> offset
  std::uint32_t count = le32(4);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Entries of 16 bytes follow the 8-byte file header, with the type at +0 and the table's
    // offset at +12: entry 2 starts at 40 and its offset is at 52. If a type repeats, the last
    // entry wins.
    std::size_t entry = 8 + 16 * static_cast<std::size_t>(i);
    tables[le32(entry)] = le32(entry + 12);
  }
  // Checked first because tables[...] below would insert offset 0 for an absent type.
  for (std::uint32_t needed : {kMetrics, kBitmaps, kEncodings}) {
    if (!tables.count(needed)) throw Fault("the font lacks a metrics, bitmap or encoding table");
  }

  {
    // The BDF accelerators are preferred when the font has both tables.
    auto accel = tables.count(kBdfAccelerators) ? tables[kBdfAccelerators]
                 : tables.count(kAccelerators)  ? tables[kAccelerators]
                                                : throw Fault("the font has no accelerator table");
    Reader r(data, accel);
    r.Skip(8);  // the flags: no overlap, constant metrics, ..., draw direction, padding
    font.ascent = static_cast<std::int32_t>(r.U32());
    font.descent = static_cast<std::int32_t>(r.U32());
  }

  std::vector<Metrics> metrics;
  {
    Reader r(data, tables[kMetrics]);
    bool compressed = (r.format() & kCompressedMetrics) != 0;
    std::uint32_t n = compressed ? r.U16() : r.U32();
    for (std::uint32_t i = 0; i < n; ++i) {
      Metrics m{};
      if (compressed) {
        // Compressed metrics are single bytes biased by 0x80: 0x7E means -2.
        m.left = r.U8() - 0x80;
        m.right = r.U8() - 0x80;
        m.width = r.U8() - 0x80;
        m.ascent = r.U8() - 0x80;
        m.descent = r.U8() - 0x80;
      } else {
        m.left = r.I16();
        m.right = r.I16();
        m.width = r.I16();
        m.ascent = r.I16();
        m.descent = r.I16();
        // Read only to move on to the next glyph's metrics.
        r.U16();  // attributes
      }
      metrics.push_back(m);
    }
  }

  std::vector<PcfGlyph> glyphs;
  {
    Reader r(data, tables[kBitmaps]);
    std::uint32_t format = r.format();
    std::uint32_t n = r.U32();
    // Bitmap i belongs to metrics i, so the counts must match.
    if (n != metrics.size()) throw Fault("bitmap and metrics tables disagree on the glyph count");
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < n; ++i) offsets.push_back(r.U32());
    std::uint32_t sizes[4];
    // One total size for each of the four possible row paddings; the format's low two bits pick
    // the one that applies here.
    for (std::uint32_t& s : sizes) s = r.U32();
    // Glyph offsets count from here, just after the sizes.
    std::size_t base = r.pos();
    std::size_t pad = std::size_t{1} << (format & 3);
    std::size_t unit = std::size_t{1} << ((format >> 4) & 3);
    bool byte_msb = (format & kByteOrderMsb) != 0;
    bool bit_msb = (format & kBitOrderMsb) != 0;
    if (base + sizes[format & 3] > data.size()) throw Fault("the bitmaps run past the end");
    for (std::uint32_t i = 0; i < n; ++i) {
      const Metrics& m = metrics[i];
      PcfGlyph g;
      g.left = m.left;
      g.ascent = m.ascent;
      // The width of the inked box, not the advance: left 1 and right 8 give 7 columns.
      g.width = m.right - m.left;
      g.height = m.ascent + m.descent;
      // Bytes per row, rounded up to the padding: 9 dots take 2 bytes with pad 2, and 4 with pad
      // 4.
      std::size_t stride = (static_cast<std::size_t>(g.width) + pad * 8 - 1) / (pad * 8) * pad;
      for (int y = 0; y < g.height; ++y) {
        std::vector<bool> row(static_cast<std::size_t>(g.width));
        for (int x = 0; x < g.width; ++x) {
          std::size_t byte = static_cast<std::size_t>(x) / 8;
          // Within a scan unit the bytes are swapped when byte and bit order differ.
          if (unit > 1 && byte_msb != bit_msb) byte = byte / unit * unit + (unit - 1 - byte % unit);
          std::size_t at = base + offsets[i] + static_cast<std::size_t>(y) * stride + byte;
          if (at >= data.size()) throw Fault("a glyph bitmap runs past the end");
          int bit = x % 8;
          // The leftmost dot is bit 7 in MSB bit order and bit 0 otherwise.
          row[static_cast<std::size_t>(x)] = (data[at] >> (bit_msb ? 7 - bit : bit)) & 1;
        }
        g.dots.push_back(std::move(row));
      }
      glyphs.push_back(std::move(g));
    }
  }

  {
    Reader r(data, tables[kEncodings]);
    std::uint32_t min2 = r.U16(), max2 = r.U16(), min1 = r.U16(), max1 = r.U16();
    r.U16();  // default character
    // Indices are stored row by row, the high byte outermost, so the loops must keep this order.
    // Code 0x2500 is b1 0x25, b2 0x00; a single-byte font has b1 0.
    for (std::uint32_t b1 = min1; b1 <= max1; ++b1) {
      for (std::uint32_t b2 = min2; b2 <= max2; ++b2) {
        std::uint32_t index = r.U16();
        // 0xFFFF marks a code without a glyph, which gets no map entry.
        if (index == 0xFFFF) continue;
        if (index >= glyphs.size()) throw Fault("an encoding names a glyph the font lacks");
        font.glyphs[b1 << 8 | b2] = glyphs[index];
      }
    }
  }
}

}  // namespace

// On false, error holds the path and reason, and font may be partly filled, as ascent and descent
// are set before the later tables are read.
bool LoadPcf(const std::string& path, PcfFont& font, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!ReadFile(path, data)) {
    error = path + ": cannot be read";
    return false;
  }
  try {
    Load(data, font);
  } catch (const Fault& fault) {
    error = path + ": " + fault.what();
    return false;
  }
  return true;
}

}  // namespace fontconv
