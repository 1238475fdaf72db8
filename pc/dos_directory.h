#pragma once
// The current directory DOS gives the programs, and what backs it.
//
// The host picks the backing before the program starts: a folder of the user's (the current one,
// as on a DOS disk), a pack opened read-only (archive_directory.h), or a set of files named to the
// host. Whatever backs it, DOS sees one flat directory: every entry under its DOS name (its own
// name when that is 8.3, else an alias, dos_names.h), looked up ignoring case and trailing
// blanks. A backing that cannot be written refuses a create with error 5 (access denied), as DOS
// refuses a write on a read-only disk.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos_files.h"

namespace pc {

enum class DosEntryKind { kFile, kDirectory, kOther };

struct DosEntry {
  std::string name;      // the name in the backing: a long name, maybe not UTF-8
  std::string dos_name;  // the name DOS sees: `name` when it is 8.3, else its alias
  DosEntryKind kind = DosEntryKind::kFile;
  // Why the file cannot be read, when that is known before reading it (an encrypted entry of a
  // pack, one that would expand beyond the bound); empty when it can.
  std::string problem;
  // The backing's own number for the entry (a pack's: its place in the archive).
  std::size_t slot = 0;
};

class DosDirectory {
 public:
  virtual ~DosDirectory() = default;

  // The directory as messages name it: a folder's path, a pack's path.
  virtual std::string Where() const = 0;
  // Every entry, in the order of their names' bytes, with their DOS names.
  virtual std::vector<DosEntry> Entries() = 0;
  // INT 21h AH=3Dh: the file a DOS lookup of `name` finds, opened for reading.
  virtual DosFile OpenRead(std::string_view name, DosError& error,
                           DosServicePoint service_point) = 0;
  // INT 21h AH=3Ch. A backing that cannot be written refuses with error 5.
  virtual DosFile Create(std::string_view name, DosError& error);

  // Calls `visit` once for each file among Entries() with its bytes to read, one file at a time
  // (a pack is read from its start to its end once). `visit` may stop reading a file early.
  using FileVisit =
      std::function<void(const DosEntry& entry, DosFile& file, const DosError& error)>;
  virtual void ReadEach(const FileVisit& visit);
};

// The directory the DOS file services use: the one given last to UseDosDirectory, else the
// process's current folder.
DosDirectory& CurrentDosDirectory();
// Makes `directory` the current one; nullptr goes back to the current folder.
void UseDosDirectory(std::unique_ptr<DosDirectory> directory);

// The process's current folder, read and written as the user's files, names aliased.
std::unique_ptr<DosDirectory> MakeFolderDirectory();

// A read-only directory of the files at `paths`, each under its own name (the last part of its
// path) or its alias.
std::unique_ptr<DosDirectory> MakeFileListDirectory(std::vector<std::string> paths);

// `base` with one more file, `name`, whose bytes are held in memory (a catalogue made for a
// directory that has none). It is read-only; everything else is `base`'s.
std::unique_ptr<DosDirectory> WithMemoryFile(std::unique_ptr<DosDirectory> base, std::string name,
                                             std::vector<std::uint8_t> bytes);

// `name` with trailing blanks dropped, as DOS looks names up.
std::string_view TrimDosName(std::string_view name);

// The entry of `entries` that a DOS lookup of `name` finds, or nullptr.
const DosEntry* FindDosEntry(std::span<const DosEntry> entries, std::string_view name);

// Gives each entry its DOS name and puts them in the order of their names.
void AssignDosNames(std::vector<DosEntry>& entries);

}  // namespace pc
