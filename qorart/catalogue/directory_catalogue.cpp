/*
 * Turns a directory's listing into the catalogue writer's entries, then fills them in during one
 * pass over the contents. The listing comes first, since the pass finds its entries through an
 * index by DOS name built from it. MakeCatalogue gets them last, directories included, as aliases
 * depend on every name.
 */
#include "qorart/catalogue/directory_catalogue.h"

#include <map>
#include <string>
#include <vector>

namespace qorart {

namespace {

EntryKind KindOf(pc::DosEntryKind kind) {
  switch (kind) {
    case pc::DosEntryKind::kFile:
      return EntryKind::kFile;
    case pc::DosEntryKind::kDirectory:
      return EntryKind::kDirectory;
    case pc::DosEntryKind::kOther:
      break;
  }
  return EntryKind::kOther;
}

}  // namespace

CatalogueFile MakeDirectoryCatalogue(pc::DosDirectory& directory) {
  const std::vector<pc::DosEntry> listing = directory.Entries();
  std::vector<DirectoryEntry> entries;
  std::map<std::string, std::size_t> by_dos_name;
  for (const pc::DosEntry& e : listing) {
    DirectoryEntry entry;
    entry.name = e.name;
    entry.kind = KindOf(e.kind);
    entry.unreadable = e.problem;
    // A file that is never read (it went between the listing and the reading) is left out.
    if (entry.kind == EntryKind::kFile && entry.unreadable.empty())
      entry.unreadable = "it could not be read";
    // A position, not a pointer: the vector may move its entries as it grows.
    by_dos_name[e.dos_name] = entries.size();
    entries.push_back(std::move(entry));
  }
  directory.ReadEach([&](const pc::DosEntry& e, pc::DosFile& file, const pc::DosError& opened) {
    const auto found = by_dos_name.find(e.dos_name);
    if (found == by_dos_name.end() || !e.problem.empty()) return;
    DirectoryEntry& entry = entries[found->second];
    if (opened.code != 0) {
      entry.unreadable = opened.detail;
      return;
    }
    ArtFileScan scan;
    pc::DosError error;
    for (;;) {
      const std::span<const std::uint8_t> block = file.Buffered(error);
      // An empty block is the end or a failed read; `error` tells them apart after the loop.
      if (block.empty()) break;
      scan.Add(block);
      file.Skip(block.size());
    }
    if (error.code != 0) {
      entry.unreadable = error.detail;
      return;
    }
    // MakeCatalogue leaves out a file with a reason set, so the one set beforehand goes only after
    // a full scan.
    entry.unreadable.clear();
    entry.facts = scan.Facts();
  });
  return MakeCatalogue(entries);
}

}  // namespace qorart
