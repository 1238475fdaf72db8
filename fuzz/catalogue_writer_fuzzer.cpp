// Fuzzes the catalogue writer over a made-up directory: whatever the names and bytes, the
// catalogue is one line per listed file and an empty last line, each line CR LF ended, at most
// 80 columns, its name in the first columns and no byte the viewer would act on; every name is
// listed or left out, each listed under a name DOS can open; and the facts read of each file
// where it lies (its record from its end, its text up to the first 26) give the same catalogue
// as its bytes handed over whole.
//
// The input is a run of entries: a kind byte (0-5 a file, 6 a directory, 7 anything else), a
// name length byte and the name, a length byte and the file's bytes; a name already taken is
// passed over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qorart/catalogue/art_scan.h"
#include "qorart/catalogue/art_source.h"
#include "qorart/catalogue/catalogue_writer.h"

namespace {

// A broken rule names its line before the fuzzer keeps the input.
void Require(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "rule broken at line %d\n", line);
  std::abort();
}
#define CHECK(condition) Require((condition), __LINE__)

std::string Upper(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<qorart::DirectoryEntry> entries;
  std::size_t at = 0;
  auto take = [&](std::size_t n) {
    n = std::min(n, size - at);
    std::span<const std::uint8_t> part(data + at, n);
    at += n;
    return part;
  };
  while (at < size && entries.size() < 64) {
    const std::uint8_t kind = data[at++] % 8;
    std::span<const std::uint8_t> name = take(at < size ? data[at++] % 16 : 0);
    std::size_t length = at < size ? data[at++] : 0;
    // A length past 200 stands for a file whose record sits after its text.
    if (length > 200) length = (length - 200) * 64;
    std::span<const std::uint8_t> bytes = take(length);
    qorart::DirectoryEntry e;
    e.name.assign(name.begin(), name.end());
    e.kind = kind < 6 ? qorart::EntryKind::kFile
                      : (kind == 6 ? qorart::EntryKind::kDirectory : qorart::EntryKind::kOther);
    e.bytes = bytes;
    // A directory holds a name once.
    bool is_taken = false;
    for (const qorart::DirectoryEntry& other : entries) is_taken = is_taken || other.name == e.name;
    if (!is_taken) entries.push_back(e);
  }

  const qorart::CatalogueFile c = qorart::MakeCatalogue(entries);
  std::vector<qorart::DirectoryEntry> read = entries;
  for (qorart::DirectoryEntry& e : read) {
    if (e.kind != qorart::EntryKind::kFile) continue;
    qorart::MemoryArtSource source(e.bytes);
    qorart::ArtFacts facts;
    std::string error;
    CHECK(qorart::ReadArtFacts(source, facts, error));
    e.facts = facts;
  }
  const qorart::CatalogueFile o = qorart::MakeCatalogue(read);
  CHECK(o.text == c.text && o.listed == c.listed && o.warnings.size() == c.warnings.size());

  // The lines: each listed name's, then the empty one.
  std::vector<std::string> lines;
  for (std::size_t from = 0; from < c.text.size();) {
    std::size_t end = c.text.find("\r\n", from);
    CHECK(end != std::string::npos);
    lines.push_back(c.text.substr(from, end - from));
    from = end + 2;
  }
  CHECK(lines.size() == c.listed.size() + 1 && lines.back().empty());
  for (std::size_t i = 0; i < c.listed.size(); ++i) {
    const std::string& line = lines[i];
    CHECK(line.size() <= 80 && line.starts_with(c.listed[i]));
    CHECK(!qorart::DosNameProblem(c.listed[i]).has_value());
    for (char ch : line) CHECK(static_cast<unsigned char>(ch) >= 0x20);
  }
  // Every entry is accounted for, the catalogue's own name aside (of several names that are
  // CONFIG.DAT in some case, DOS opens one; the others are listed under aliases).
  std::size_t catalogues = 0;
  for (const qorart::DirectoryEntry& e : entries)
    if (Upper(e.name) == qorart::kCatalogueName) ++catalogues;
  const std::size_t counted = c.listed.size() + c.left_out.size();
  CHECK(counted <= entries.size() && counted + catalogues >= entries.size());
  return 0;
}
