#pragma once
// The catalogue of art files ("CONFIG.DAT") and the menu screen drawn from it.
//
// CONFIG.DAT is a DOS text file, one entry per line: the art file's name in columns 1 to 13,
// then free text (the description from column 19, the artist from column 60). The line read
// last is never listed. Entry n is drawn on row 11 + n; ten rows (12 to 21) lie between the
// separator and the title line, and a longer catalogue is shown ten entries at a time, each in
// its first 80 columns, from a first shown entry that the menu loop moves.
//
// Each slot is a block of the PC's heap, taken before its line is read, so the catalogue is
// bounded by the PC's memory as on a DOS machine: one that does not fit ends the program with
// the heap's run-time error 203.

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One line of CONFIG.DAT, up to 255 characters, held as the run-time library holds a string: its
// length, then its characters (256 bytes of the heap).
struct CatalogueEntry {
  std::uint8_t length;
  std::array<char, 255> characters;
  std::string_view text() const { return {characters.data(), length}; }
};

// Slot n (1-based) is *Catalogue[n - 1]; it holds every line read, the last one included.
extern thread_local std::vector<CatalogueEntry*> Catalogue;
// The number of entries listed.
extern thread_local constinit int EntryCount;
// The two switches of the key legend: Delay "On"/"Off", lines "25"/"50".
extern thread_local constinit bool DelayOn;
extern thread_local constinit bool TwentyFiveLines;
extern const std::string_view VersionText;

// The rows that show entries, and how many of them there are.
constexpr int kFirstEntryRow = 12;
constexpr int kShownEntries = 10;

void LoadCatalogue();
void DrawMenuScreen();
// MoveCursor to (column, row), then WriteText s.
void WriteAt(int column, int row, std::string_view s);
// Redraws rows 12 to 21 with the ten entries from `first_entry` on, each in its first 80 columns
// and dark grey; used only when the catalogue is longer than the rows.
void ShowEntriesFrom(int first_entry);
