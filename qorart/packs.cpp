/*
 * Opens a pack as a DOS directory, lists its plain files and reads one whole into memory, with the
 * directory from OpenPackOrSay passed to the other calls.
 */
#include "qorart/packs.h"

#include <cstdio>

#include "pc/archive_directory.h"
#include "qorart/files.h"

namespace qorart {

std::unique_ptr<pc::DosDirectory> OpenPackOrSay(const std::string& path) {
  pc::PackOpening opening = pc::OpenPack(path);
  if (!opening.directory) {
    std::fprintf(stderr, "qorart: %s\n", opening.error.c_str());
    return nullptr;
  }
  for (const std::string& note : opening.notes)
    std::fprintf(stderr, "qorart: '%s': %s\n", Shown(path).c_str(), note.c_str());
  return std::move(opening.directory);
}

std::vector<pc::DosEntry> PackFiles(pc::DosDirectory& pack) {
  std::vector<pc::DosEntry> files;
  for (pc::DosEntry& e : pack.Entries()) {
    if (e.kind == pc::DosEntryKind::kFile) files.push_back(std::move(e));
  }
  return files;
}

bool ReadPackFile(pc::DosDirectory& pack, const pc::DosEntry& entry,
                  std::vector<std::uint8_t>& bytes, std::string& error) {
  pc::DosError dos_error;
  pc::DosFile file = pack.OpenRead(entry.dos_name, dos_error, {});
  bytes.clear();
  // An error from OpenRead skips the loop and is reported below.
  while (dos_error.code == 0) {
    const std::span<const std::uint8_t> block = file.Buffered(dos_error);
    if (block.empty()) break;
    bytes.insert(bytes.end(), block.begin(), block.end());
    file.Skip(block.size());
  }
  // An empty block alone does not tell the end of the file from a failed read; the code does.
  // After a failure `bytes` may hold the part already read.
  if (dos_error.code != 0) {
    error = dos_error.detail;
    return false;
  }
  return true;
}

std::string PackFileName(const std::string& pack, const pc::DosEntry& entry) {
  return Shown(pack) + ": " + Shown(entry.name);
}

}  // namespace qorart
