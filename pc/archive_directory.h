#pragma once
// A pack as the PC's DOS directory: an archive read where it lies, through the archive library
// (libarchive), read-only, nothing unpacked to the disk.
//
// The formats are the archive library's: zip, 7z, LHA/LZH, RAR, tar (plain or with gzip, bzip2,
// xz and the other filters), cab and ISO images. Each file of the pack is one entry of the
// directory under its own name, the last part of its path: a pack whose files sit in a folder
// of their own opens as if they were at its top, and a path is never used on the disk, so `../`
// or an absolute path in a pack goes nowhere. Folders of the pack are not listed; links and the
// like are listed as no files. A name met twice is given an alias the second time, as any name
// DOS already has.
//
// What cannot be read is named with the reason and the rest still opens: an encrypted entry, a
// compression method the library does not undo (the early PKZIP methods shrink, reduce and
// implode among them: unpack such a pack with `unzip`), a file that expands beyond
// kMaxFileBytes (refused, however small it is packed), a pack damaged part way (the entries
// before the damage are listed). Reading a file whose bytes do not match their checksum fails as
// a DOS read fault (error 100).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos_directory.h"

namespace pc {

// The most a file of a pack may expand to: more than any art file, and a bound on what a pack
// made to expand without end (a "zip bomb") can make the PC read.
inline constexpr std::uint64_t kMaxPackFileBytes = 64ull * 1024 * 1024;
// The most entries a pack's directory lists; the rest are named as left out.
inline constexpr std::size_t kMaxPackEntries = 200'000;

// Whether a file of this name is meant to be a pack (zip, 7z, lzh, rar, tar.gz, ...).
bool HasPackName(std::string_view path);

struct PackOpening {
  std::unique_ptr<DosDirectory> directory;  // nullptr when it cannot be opened at all
  std::string error;                        // why not
  // What the user is told: damage, entries beyond the bound. One line each. The entries that
  // cannot be read carry their reasons (DosEntry::problem).
  std::vector<std::string> notes;
};

// Opens the pack at `path`. Only a regular file is opened: a named pipe or a device is refused
// without being opened, so nothing waits on it.
PackOpening OpenPack(const std::string& path);

}  // namespace pc
