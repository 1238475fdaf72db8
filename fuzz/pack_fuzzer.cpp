// Fuzzes a pack as the PC's DOS directory: whatever the bytes, opening them either says why it
// cannot or lists entries whose DOS names are unique 8.3 names, every file of them reads to an end
// within the bound a file of a pack may have, and the catalogue made for them comes to an end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fuzz/memory_input.h"
#include "pc/archive_directory.h"
#include "pc/dos_names.h"
#include "qorart/catalogue/directory_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = qor_fuzz::MemoryInput(data, size);
  pc::PackOpening pack = pc::OpenPack(path);
  if (!pack.directory) {
    if (pack.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  std::set<std::string> seen;
  for (const pc::DosEntry& e : pack.directory->Entries()) {
    if (!pc::IsDosName(e.dos_name)) std::abort();
    std::string upper = e.dos_name;
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    if (!seen.insert(upper).second) std::abort();
    if (e.kind != pc::DosEntryKind::kFile || !e.problem.empty()) continue;
    pc::DosError error;
    pc::DosFile file = pack.directory->OpenRead(e.dos_name, error, {});
    std::uint64_t bytes = 0;
    while (error.code == 0) {
      const std::size_t n = file.Buffered(error).size();
      if (n == 0) break;
      bytes += n;
      file.Skip(n);
    }
    if (bytes > pc::kMaxPackFileBytes) std::abort();
    if (error.code != 0 && error.code != 100 && error.code != 5) std::abort();
  }
  const qorart::CatalogueFile catalogue = qorart::MakeDirectoryCatalogue(*pack.directory);
  if (catalogue.text.size() < 2 || catalogue.text.substr(catalogue.text.size() - 2) != "\r\n")
    std::abort();
  return 0;
}
