// Reading art a block at a time: bytes in memory, and the scan of the text for bare line feeds.
#include "qorart/catalogue/art_source.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pc/dos_end_of_text.h"
#include "qorart/catalogue/art_scan.h"
#include "qorart/catalogue/sauce.h"

namespace qorart {

std::optional<std::size_t> MemoryArtSource::ReadAt(std::uint64_t offset,
                                                   std::span<std::uint8_t> out) {
  if (offset >= bytes_.size()) return 0;
  const auto n =
      static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), bytes_.size() - offset));
  std::memcpy(out.data(), bytes_.data() + static_cast<std::size_t>(offset), n);
  return n;
}

TextScan ScanText(ArtSource& source, std::uint64_t bound) {
  constexpr std::size_t kBlockBytes = 64 * 1024;
  // One block a thread, kept: a catalogue scans a hundred thousand files in a row.
  thread_local std::vector<std::uint8_t> block(kBlockBytes);
  TextScan scan;
  std::uint8_t previous = 0;
  std::uint64_t offset = 0;
  for (;;) {
    if (offset >= bound) {
      // Cut only if there is more text to be seen.
      std::uint8_t next = 0;
      std::optional<std::size_t> n = source.ReadAt(offset, {&next, 1});
      scan.is_cut = n && *n == 1 && next != pc::kDosEndOfText;
      break;
    }
    std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, bound - offset));
    std::optional<std::size_t> got = source.ReadAt(offset, {block.data(), want});
    if (!got) {
      scan.has_failed = true;
      scan.error = source.Error();
      break;
    }
    if (*got == 0) break;
    const std::uint8_t* begin = block.data();
    const std::uint8_t* end = begin + *got;
    const auto* mark =
        static_cast<const std::uint8_t*>(std::memchr(begin, pc::kDosEndOfText, *got));
    if (mark != nullptr) end = mark;
    for (const std::uint8_t* p = begin; p < end;) {
      const auto* lf =
          static_cast<const std::uint8_t*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (lf == nullptr) break;
      const std::uint8_t before = lf == begin ? previous : lf[-1];
      if (before != '\r') ++scan.bare_line_feeds;
      p = lf + 1;
    }
    if (mark != nullptr) break;
    previous = end[-1];
    offset += *got;
  }
  return scan;
}

bool ReadArtFacts(ArtSource& source, ArtFacts& facts, std::string& error) {
  // Most art fits one block: read once, its record and its text are both in hand.
  constexpr std::size_t kSmallBytes = 64 * 1024;
  if (source.Size() <= kSmallBytes) {
    thread_local std::vector<std::uint8_t> whole(kSmallBytes);
    const auto size = static_cast<std::size_t>(source.Size());
    std::optional<std::size_t> n = source.ReadAt(0, {whole.data(), size});
    if (!n || *n != size) {
      error = n ? std::string("it changed while read") : source.Error();
      return false;
    }
    MemoryArtSource held({whole.data(), size});
    facts.sauce = ReadSauce(held);
    facts.bare_line_feeds = ScanText(held).bare_line_feeds;
    return true;
  }
  bool has_failed = false;
  facts.sauce = ReadSauce(source, &has_failed);
  TextScan scan;
  if (!has_failed) scan = ScanText(source);
  if (has_failed || scan.has_failed) {
    error = source.Error();
    return false;
  }
  facts.bare_line_feeds = scan.bare_line_feeds;
  return true;
}

}  // namespace qorart
