#pragma once
// Writing the viewer's catalogue, CONFIG.DAT, for the art files of one directory.
//
// The catalogue is a DOS text file the viewer reads line by line (CR LF line ends) and lists all
// but its last line, so the entries are followed by one empty line. Each entry is drawn as it
// stands: the file's name in columns 1 to 13 (the viewer opens what it reads back from there),
// the description from column 19, the artist from column 60, and nothing past column 80. Title
// and artist come from the file's SAUCE record where it has one; otherwise the name stands as
// the description.
//
// Every regular file is listed under the name DOS sees (pc/dos_names.h): its own when it is 8.3,
// else its alias, with its long name as the description where it has no SAUCE title. A pack's
// FILE_ID.DIZ (or FILE_ID.ANS), the file that says what the pack is, comes first; the rest follow
// in name order. What is no file is named with the reason it was left out. Nothing here touches a
// file system: the caller lists the directory and hands over each file's bytes, or what a scan of
// them found (art_scan.h), so a browser page and the PC's own directories can use it too.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qorart/catalogue/art_scan.h"
#include "qorart/catalogue/sauce.h"

namespace qorart {

enum class EntryKind { kFile, kDirectory, kOther };

// One name found in the directory. For a file: its bytes, or what a scan of them found, or why
// it could not be read (it is then left out with that reason).
struct DirectoryEntry {
  std::string name;
  EntryKind kind = EntryKind::kFile;
  std::span<const std::uint8_t> bytes;
  std::optional<ArtFacts> facts;  // when set, `bytes` is not looked at
  std::string unreadable;
};

struct LeftOut {
  std::string name;
  std::string reason;  // "a directory", "not an 8.3 name", ...
};

struct Remark {
  std::string name;
  std::string text;
};

struct Alias {
  std::string name;      // the long name
  std::string dos_name;  // what the catalogue lists it as
};

struct CatalogueFile {
  std::string text;                 // the bytes of CONFIG.DAT
  std::vector<std::string> listed;  // the DOS names, in the catalogue's order
  std::vector<Alias> aliases;       // the listed files whose long names DOS cannot open
  std::vector<LeftOut> left_out;
  std::vector<Remark> warnings;  // files that will not show as their author meant
};

inline constexpr std::string_view kCatalogueName = "CONFIG.DAT";
// The viewer takes one 256-byte slot of the heap per line of the catalogue it reads, the empty
// last line's too.
inline constexpr std::size_t kViewerEntryBytes = 256;
// The entries the viewer can hold with the PC's usual heap (400,000 bytes); beyond them it stops
// with run-time error 203.
inline constexpr std::size_t kViewerHeapEntries = 400'000 / kViewerEntryBytes - 1;
// The heap that holds a catalogue of `entries` lines besides the last, never less than the usual.
inline constexpr std::size_t ViewerHeapFor(std::size_t entries) {
  return (entries + 1) * kViewerEntryBytes > 400'000 ? (entries + 1) * kViewerEntryBytes : 400'000;
}

// The catalogue for `entries`, every name in the directory (the aliases depend on them all):
// FILE_ID.DIZ and FILE_ID.ANS first, then name order, regardless of the order given.
CatalogueFile MakeCatalogue(std::span<const DirectoryEntry> entries);

// Why DOS could not open a file of this name, or nothing when it can.
std::optional<std::string> DosNameProblem(std::string_view name);

// One entry line, without its line end: name, description and artist in their columns. The
// description is the SAUCE title, else `long_name` in the screen's code page, else `name`.
std::string CatalogueLine(std::string_view name, const std::optional<SauceRecord>& sauce,
                          std::string_view long_name = {});

// The warning for a catalogue whose lines end in a bare LF, or nothing. DOS reads such a file as
// one line, and the viewer lists none of it.
std::optional<std::string> CatalogueLineEndProblem(std::span<const std::uint8_t> catalogue);

// The line feeds without a carriage return before them in the text the viewer sends (the bytes
// before the first 26). DOS moves down a row at each without going back to column 1.
std::size_t CountBareLineFeeds(std::span<const std::uint8_t> file);

// The warning for a file with bare line feeds.
std::string BareLineFeedWarning(std::size_t count);

}  // namespace qorart
