/*
 * Scans an art file block by block: bare line feeds are counted up to the first 26, while the
 * file's last bytes go on being kept for Facts to read the SAUCE record from.
 */
#include "qorart/catalogue/art_scan.h"

#include <algorithm>

#include "pc/dos_end_of_text.h"

namespace qorart {

void ArtFileScan::Add(std::span<const std::uint8_t> block) {
  for (std::size_t i = 0; i < block.size() && !is_text_over_; ++i) {
    const std::uint8_t b = block[i];
    if (b == pc::kDosEndOfText) {
      is_text_over_ = true;
    } else {
      // previous_ outlives the block, so a CR ending one block still pairs with an LF opening the
      // next.
      if (b == '\n' && previous_ != '\r') ++bare_line_feeds_;
      previous_ = b;
    }
  }
  if (block.size() >= kTailBytes) {
    tail_.assign(block.end() - kTailBytes, block.end());
    return;
  }
  // Old bytes give way from the front: a block of kTailBytes - 10 leaves the last 10.
  const std::size_t keep = std::min(tail_.size(), kTailBytes - block.size());
  tail_.erase(tail_.begin(), tail_.end() - static_cast<std::ptrdiff_t>(keep));
  tail_.insert(tail_.end(), block.begin(), block.end());
}

ArtFacts ArtFileScan::Facts() const {
  return {ReadSauce(tail_), bare_line_feeds_};
}

ArtFacts ScanArtFile(std::span<const std::uint8_t> file) {
  ArtFileScan scan;
  scan.Add(file);
  return scan.Facts();
}

}  // namespace qorart
