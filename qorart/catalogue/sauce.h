#pragma once
// The SAUCE record an art file may carry at its very end: who drew it, what it is, how to show it.
//
// Layout (all little-endian, strings CP437 padded with blanks or zeros):
//   [0x1A]                      the end-of-text mark, usually just before the comments or record
//   "COMNT" + 64 bytes x N      the comment block, only when the record says N > 0
//   "SAUCE" "00"                the record, the last 128 bytes of the file:
//     title 35, author 20, group 20, date 8 (CCYYMMDD), file size 4, data type 1, file type 1,
//     type info 1-4 (2 bytes each), comment count 1, flags 1, type info string 22 (zero-ended)

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qorart/catalogue/art_source.h"

namespace qorart {

struct SauceRecord {
  static constexpr std::size_t kRecordBytes = 128;
  static constexpr std::size_t kCommentLineBytes = 64;

  std::string version;  // "00"
  std::string title;    // trailing blanks and zeros dropped, like the other strings
  std::string author;
  std::string group;
  std::string date;  // CCYYMMDD as written, may be empty
  std::uint32_t file_size = 0;
  std::uint8_t data_type = 0;
  std::uint8_t file_type = 0;
  std::uint16_t type_info[4] = {0, 0, 0, 0};
  std::uint8_t comment_count = 0;
  std::uint8_t flags = 0;
  std::string type_info_string;           // the font name of a character file, for example
  std::vector<std::string> comments;      // empty when the count is 0 or the block is missing
  bool is_comment_block_missing = false;  // the record names comments the file does not hold

  // Where the art itself ends: the record, its comments and the 0x1A before them left out.
  std::uint64_t art_bytes = 0;

  // "Character/ANSi", "Bitmap/PNG", ... or the numbers when the pair is not one we know.
  std::string TypeName() const;
  // The date as YYYY-MM-DD when it is eight digits, else as written.
  std::string DateText() const;
  // Whether the record is of text shown in character cells (ASCII, ANSi, ANSiMation, binary
  // text), the only kind its flags mean something for.
  bool is_character_text() const { return (data_type == 1 && file_type <= 2) || data_type == 5; }
  // The flags ask for iCE colours: attribute bit 7 a bright background, not blink.
  bool has_ice_colours() const { return is_character_text() && (flags & 0x01) != 0; }
  // The flags of a character file in words: "ice colours", "letter spacing 9", "aspect legacy".
  std::vector<std::string> FlagNames() const;
};

// The record at the end of `file`, or nothing when the last 128 bytes do not start "SAUCE".
std::optional<SauceRecord> ReadSauce(std::span<const std::uint8_t> file);
// The same read from wherever the file is held, reading only the record, its comments and the
// byte before them; nothing also when a read failed, which `has_failed` then says.
std::optional<SauceRecord> ReadSauce(ArtSource& source, bool* has_failed = nullptr);

}  // namespace qorart
