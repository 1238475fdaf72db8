#pragma once
// The DOS directory a program starts in, from the paths typed after its command.
//
// None: the current folder. One directory: that folder, entered as `cd` would. One pack (a file
// named as one: .zip, .7z, .lzh, .rar, .tar.gz, ...; archive_directory.h): the pack, read-only.
// One or more other files: those files, read-only. Where the directory has no CONFIG.DAT, the
// catalogue `qorart catalogue` would write is made in memory and put beside its files; nothing is
// written to the user's disk. One it has is used as it stands, with a warning when its lines end in
// a bare LF.

#include <memory>
#include <string>
#include <vector>

#include "pc/dos_directory.h"

namespace pc {

struct DirectoryChoice {
  std::unique_ptr<DosDirectory> directory;  // nullptr when the paths cannot be used
  std::string error;                        // why not, for standard error
  // What the user is told before the program starts: what the catalogue made left out, files
  // that will not show as meant, a catalogue with bare LFs. One line each, without a line end.
  std::vector<std::string> notes;
};

DirectoryChoice ChooseDosDirectory(const std::vector<std::string>& paths);

// Replaces this process with a fresh start of the program `name` over `paths` (the same
// executable, settings and environment): how a host starts the program anew over what the user
// dropped on it, with none of the old run's state. Returns only when that fails, with why.
std::string StartAnewOver(const char* name, const std::vector<std::string>& paths);

}  // namespace pc
