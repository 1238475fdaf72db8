// Reading the SAUCE record and its comment block from the end of an art file.
#include "qorart/catalogue/sauce.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "pc/dos_end_of_text.h"

namespace qorart {

namespace {

constexpr std::string_view kRecordId = "SAUCE";
constexpr std::string_view kCommentId = "COMNT";

std::size_t CommentBlockBytes(std::size_t count) {
  return 5 + SauceRecord::kCommentLineBytes * count;
}

// The names of the data types and, for the two that art files use, of their file types.
constexpr std::array<std::string_view, 9> kDataTypes = {"None",   "Character", "Bitmap",
                                                        "Vector", "Audio",     "BinaryText",
                                                        "XBin",   "Archive",   "Executable"};
constexpr std::array<std::string_view, 9> kCharacterTypes = {"ASCII",      "ANSi",    "ANSiMation",
                                                             "RIP script", "PCBoard", "Avatar",
                                                             "HTML",       "Source",  "TundraDraw"};
constexpr std::array<std::string_view, 14> kBitmapTypes = {"GIF", "PCX", "LBM/IFF", "TGA", "FLI",
                                                           "FLC", "BMP", "GL",      "DL",  "WPG",
                                                           "PNG", "JPG", "MPG",     "AVI"};

// A fixed-width field: its bytes up to the first zero, trailing blanks dropped.
std::string Field(std::span<const std::uint8_t> bytes) {
  std::string s;
  for (std::uint8_t b : bytes) {
    if (b == 0) break;
    s.push_back(static_cast<char>(b));
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view id) {
  if (bytes.size() < id.size()) return false;
  for (std::size_t i = 0; i < id.size(); ++i)
    if (bytes[i] != static_cast<std::uint8_t>(id[i])) return false;
  return true;
}

}  // namespace

namespace {

// The record in `file`, the last bytes of a file whose art begins `skipped` bytes before it.
std::optional<SauceRecord> ParseSauce(std::span<const std::uint8_t> file, std::uint64_t skipped) {
  if (file.size() < SauceRecord::kRecordBytes) return std::nullopt;
  std::size_t start = file.size() - SauceRecord::kRecordBytes;
  std::span<const std::uint8_t> r = file.subspan(start);
  if (!StartsWith(r, kRecordId)) return std::nullopt;

  SauceRecord s;
  s.version = Field(r.subspan(5, 2));
  s.title = Field(r.subspan(7, 35));
  s.author = Field(r.subspan(42, 20));
  s.group = Field(r.subspan(62, 20));
  s.date = Field(r.subspan(82, 8));
  s.file_size = static_cast<std::uint32_t>(r[90] | (r[91] << 8) | (r[92] << 16)) |
                (static_cast<std::uint32_t>(r[93]) << 24);
  s.data_type = r[94];
  s.file_type = r[95];
  for (std::size_t i = 0; i < 4; ++i) s.type_info[i] = Word(r, 96 + 2 * i);
  s.comment_count = r[104];
  s.flags = r[105];
  s.type_info_string = Field(r.subspan(106, 22));

  std::size_t art_end = start;
  if (s.comment_count > 0) {
    std::size_t block = CommentBlockBytes(s.comment_count);
    if (block <= start && StartsWith(file.subspan(start - block), kCommentId)) {
      art_end = start - block;
      for (std::size_t i = 0; i < s.comment_count; ++i)
        s.comments.push_back(Field(file.subspan(art_end + 5 + i * SauceRecord::kCommentLineBytes,
                                                SauceRecord::kCommentLineBytes)));
    } else {
      s.is_comment_block_missing = true;
    }
  }
  // The mark before the comments or the record belongs to neither the art nor the record; the
  // caller hands over a byte more than the block for it whenever the file has one.
  if (art_end > 0 && file[art_end - 1] == pc::kDosEndOfText) --art_end;
  s.art_bytes = skipped + art_end;
  return s;
}

}  // namespace

std::optional<SauceRecord> ReadSauce(ArtSource& source, bool* has_failed) {
  if (has_failed != nullptr) *has_failed = false;
  const std::uint64_t size = source.Size();
  if (size < SauceRecord::kRecordBytes) return std::nullopt;
  std::uint8_t record[SauceRecord::kRecordBytes];
  std::optional<std::size_t> n = source.ReadAt(size - sizeof record, record);
  if (!n || *n != sizeof record) {
    if (has_failed != nullptr) *has_failed = true;
    return std::nullopt;
  }
  if (!StartsWith(record, kRecordId)) return std::nullopt;
  // The record, the comment block it names and the byte before them: the end-of-text mark.
  const std::uint8_t comments = record[104];
  std::uint64_t tail = SauceRecord::kRecordBytes + 1;
  if (comments > 0) tail += CommentBlockBytes(comments);
  tail = std::min(tail, size);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tail));
  n = source.ReadAt(size - tail, bytes);
  if (!n || *n != bytes.size()) {
    if (has_failed != nullptr) *has_failed = true;
    return std::nullopt;
  }
  return ParseSauce(bytes, size - tail);
}

std::optional<SauceRecord> ReadSauce(std::span<const std::uint8_t> file) {
  MemoryArtSource source(file);
  return ReadSauce(source);
}

std::string SauceRecord::TypeName() const {
  auto number = [](unsigned n) { return std::to_string(n); };
  if (data_type >= kDataTypes.size()) return "type " + number(data_type) + "/" + number(file_type);
  std::string name(kDataTypes[data_type]);
  if (data_type == 1 && file_type < kCharacterTypes.size())
    return name + "/" + std::string(kCharacterTypes[file_type]);
  if (data_type == 2 && file_type < kBitmapTypes.size())
    return name + "/" + std::string(kBitmapTypes[file_type]);
  if (data_type == 0) return name;
  return name + "/" + number(file_type);
}

std::string SauceRecord::DateText() const {
  if (date.size() != 8) return date;
  for (char c : date)
    if (c < '0' || c > '9') return date;
  return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

std::vector<std::string> SauceRecord::FlagNames() const {
  std::vector<std::string> names;
  if (!is_character_text()) return names;
  if (has_ice_colours()) names.push_back("ice colours");
  // Two two-bit fields, letter spacing in bits 1-2 and the aspect in bits 3-4: 1 and 2 name a
  // choice, 0 leaves it open and 3 is reserved.
  struct TwoBitField {
    int shift;
    const char* choices[4];
  };
  static constexpr TwoBitField kFields[] = {
      {1, {nullptr, "letter spacing 8", "letter spacing 9", nullptr}},
      {3, {nullptr, "aspect legacy", "aspect square", nullptr}},
  };
  for (const TwoBitField& field : kFields) {
    if (const char* name = field.choices[(flags >> field.shift) & 0x03]) names.push_back(name);
  }
  return names;
}

}  // namespace qorart
