// Fuzzes the SAUCE reader: any file's record, read from the bytes in memory and through a
// source that hands over a few bytes a read, is the same record, its fields within their widths,
// the art's end inside the file; the words for its type, date and flags are always made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "qorart/catalogue/art_source.h"
#include "qorart/catalogue/sauce.h"

namespace {

// A holder that gives at most a few bytes a read, as a slow pipe or an archive member might.
class TrickleSource final : public qorart::ArtSource {
 public:
  TrickleSource(std::span<const std::uint8_t> bytes, std::size_t step)
      : bytes_(bytes), step_(step) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
    // The reader asks again for what is left, as a file read returning short makes it.
    std::size_t done = 0;
    while (done < out.size() && offset + done < bytes_.size()) {
      std::size_t n = std::min(
          {step_, out.size() - done, static_cast<std::size_t>(bytes_.size() - offset - done)});
      std::memcpy(out.data() + done, bytes_.data() + offset + done, n);
      done += n;
    }
    return done;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t step_;
};

// A broken rule names its line before the fuzzer keeps the input.
void Require(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "rule broken at line %d\n", line);
  std::abort();
}
#define CHECK(condition) Require((condition), __LINE__)

bool HasTrailingBlankOrZero(const std::string& s) {
  return s.find('\0') != std::string::npos || (!s.empty() && s.back() == ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const std::optional<qorart::SauceRecord> whole = qorart::ReadSauce(file);
  TrickleSource trickle(file, 1 + (size > 0 ? data[0] % 7 : 0));
  bool has_failed = true;
  const std::optional<qorart::SauceRecord> read = qorart::ReadSauce(trickle, &has_failed);
  CHECK(!has_failed);
  CHECK(whole.has_value() == read.has_value());
  if (!whole) return 0;
  const qorart::SauceRecord& s = *whole;
  const qorart::SauceRecord& r = *read;
  CHECK(s.title == r.title && s.author == r.author && s.group == r.group && s.date == r.date);
  CHECK(s.comments == r.comments && s.art_bytes == r.art_bytes &&
        s.is_comment_block_missing == r.is_comment_block_missing);
  CHECK(s.title.size() <= 35 && s.author.size() <= 20 && s.group.size() <= 20 &&
        s.date.size() <= 8 && s.type_info_string.size() <= 22);
  for (const std::string* field : {&s.title, &s.author, &s.group})
    CHECK(!HasTrailingBlankOrZero(*field));
  CHECK(s.art_bytes + qorart::SauceRecord::kRecordBytes <= size);
  CHECK(s.is_comment_block_missing ? s.comments.empty() : s.comments.size() == s.comment_count);
  for (const std::string& c : s.comments) CHECK(c.size() <= qorart::SauceRecord::kCommentLineBytes);
  CHECK(!s.TypeName().empty());
  (void)s.DateText();
  CHECK(s.FlagNames().size() <= 3);
  return 0;
}
