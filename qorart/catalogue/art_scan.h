#pragma once
// What the catalogue needs to know of one art file, gathered while its bytes go by a block at a
// time: its SAUCE record (from the bytes kept of its end) and its bare line feeds (in the text
// before its first 26). A file of any size is scanned in the same small memory.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "qorart/catalogue/sauce.h"

namespace qorart {

struct ArtFacts {
  std::optional<SauceRecord> sauce;  // its `art_bytes` counts from the end kept, not the file
  std::size_t bare_line_feeds = 0;
};

class ArtFileScan {
 public:
  // The most of a file's end a record can need: the record, 255 comment lines and their id, and
  // the 26 before them.
  static constexpr std::size_t kTailBytes =
      SauceRecord::kRecordBytes + 5 + 255 * SauceRecord::kCommentLineBytes + 1;

  // The next bytes of the file.
  void Add(std::span<const std::uint8_t> block);
  // What the bytes given so far show.
  ArtFacts Facts() const;

 private:
  std::vector<std::uint8_t> tail_;
  std::size_t bare_line_feeds_ = 0;
  std::uint8_t previous_ = 0;
  bool is_text_over_ = false;  // a 26 has come
};

// The facts of a file held whole.
ArtFacts ScanArtFile(std::span<const std::uint8_t> file);

}  // namespace qorart
