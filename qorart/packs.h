#pragma once
// Packs named to the commands, opened as the PC opens one for the viewer (pc/archive_directory.h):
// the same files under the same names, read where they lie.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/dos_directory.h"

namespace qorart {

// The pack at `path`, or nullptr after saying why on standard error; what the pack's opening
// noticed (damage, too many entries) is said there too.
std::unique_ptr<pc::DosDirectory> OpenPackOrSay(const std::string& path);

// The files of the pack, in name order, each with its DOS name.
std::vector<pc::DosEntry> PackFiles(pc::DosDirectory& pack);

// The whole of one file of the pack; false with the reason in `error`.
bool ReadPackFile(pc::DosDirectory& pack, const pc::DosEntry& entry,
                  std::vector<std::uint8_t>& bytes, std::string& error);

// How a file of a pack is named in messages: "pack.zip: name".
std::string PackFileName(const std::string& pack, const pc::DosEntry& entry);

}  // namespace qorart
