#pragma once
// What the catalogue and the SAUCE reader need of an art file, whatever holds it (a file on
// disk, a member of an archive, the page's memory): its size and bytes read at an offset. They
// read only the record at the end and the text up to the first end-of-text mark, so a huge file
// costs a few blocks, never its whole size.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qorart {

struct ArtFacts;  // art_scan.h

class ArtSource {
 public:
  virtual ~ArtSource() = default;

  // The file's size in bytes.
  virtual std::uint64_t Size() const = 0;
  // Reads up to `out.size()` bytes from `offset` into `out`: the count read (fewer only at the
  // end of the file), or nothing when the read failed (`Error` says why).
  virtual std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  // Why the last read failed, in the holder's terms ("Input/output error").
  virtual std::string Error() const { return "it could not be read"; }
};

// Bytes already in memory.
class MemoryArtSource final : public ArtSource {
 public:
  explicit MemoryArtSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::span<const std::uint8_t> bytes_;
};

// The most of a file's text the catalogue scans for line ends, and the most a render takes of
// a piece: far beyond any art file, small enough that every file costs little memory and time.
inline constexpr std::uint64_t kTextScanBytes = 64ull << 20;

struct TextScan {
  std::size_t bare_line_feeds = 0;  // line feeds without a carriage return before them
  bool is_cut = false;              // the bound was reached before the end or a 26
  bool has_failed = false;          // a read failed; `error` says why
  std::string error;
};

// Counts the bare line feeds in the text the viewer sends: the bytes before the first 26, read
// block by block, at most `bound` of them.
TextScan ScanText(ArtSource& source, std::uint64_t bound = kTextScanBytes);

// What the catalogue needs of a file that can be read where asked: its record, read from its
// end, and its bare line feeds, counted in its text. False with the reason when a read failed.
bool ReadArtFacts(ArtSource& source, ArtFacts& facts, std::string& error);

}  // namespace qorart
