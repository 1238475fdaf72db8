// The catalogue read from CONFIG.DAT, and the menu screen: the built-in image with the switch
// fields, the title line, the column header, the entries and the separator written over it.
#include "qorview/catalogue.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "qorview/console.h"
#include "qorview/menu_screen.h"

thread_local std::vector<CatalogueEntry*> Catalogue;
thread_local constinit int EntryCount = 0;
thread_local constinit bool DelayOn = false;
thread_local constinit bool TwentyFiveLines = true;
const std::string_view VersionText = "1.0a";

namespace {

constexpr std::string_view kTitleCredit = "by morrow & vantrelis of QOR";
constexpr std::uint8_t kEntryAttribute = 0x08;

}  // namespace

// A slot for the next line, from the heap, as New gives it: the line read into it sets its length
// and the characters that count.
CatalogueEntry* NewCatalogueEntry() {
  return new (GetHeapBlock(sizeof(CatalogueEntry))) CatalogueEntry;
}

void WriteAt(int column, int row, std::string_view s) {
  MoveCursor(column, row);
  WriteText(s);
}

void LoadCatalogue() {
  DelayOn = false;
  TwentyFiveLines = true;
  ClearTextScreen();
  OpenTextFile("CONFIG.DAT");
  Catalogue.clear();
  do {
    CatalogueEntry* slot = NewCatalogueEntry();
    slot->length = ReadTextLine(slot->characters);
    Catalogue.push_back(slot);
  } while (!AtEndOfText());
  EntryCount = static_cast<int>(Catalogue.size()) - 1;
  CloseTextFile();
}

void ShowEntriesFrom(int first_entry) {
  for (int i = 0; i < kShownEntries; ++i) {
    std::uint8_t* cell = ScreenMemory() + (kFirstEntryRow + i - 1) * 160;
    int n = first_entry + i;
    std::string_view entry;
    if (n >= 1 && n <= EntryCount) entry = Catalogue[n - 1]->text();
    for (int column = 0; column < 80; ++column, cell += 2) {
      cell[0] =
          column < static_cast<int>(entry.size()) ? static_cast<std::uint8_t>(entry[column]) : ' ';
      cell[1] = kEntryAttribute;
    }
  }
}

void DrawMenuScreen() {
  SetCursorShape(false);
  std::memcpy(ScreenMemory(), MenuScreen.data(), MenuScreen.size());
  SetTextColour(0);
  SetTextBackground(7);
  WriteAt(25, 24, "Off");
  SetTextBackground(0);
  SetTextColour(0);
  SetTextBackground(7);
  WriteAt(50, 24, "25");
  SetTextBackground(0);
  SetTextColour(8);
  std::string title = "QOR Viewer v";
  title.append(VersionText).append(" ").append(kTitleCredit);
  WriteAt(1, 22, title);
  WriteAt(1, 10, "FILENAME.EXT      Description                              Artist");
  if (EntryCount <= kShownEntries) {
    for (int i = 1; i <= EntryCount; ++i) WriteAt(1, 11 + i, Catalogue[i - 1]->text());
  } else {
    // More entries than rows: the first ten, each in its first 80 columns, so that nothing
    // reaches the separator or the title line.
    ShowEntriesFrom(1);
  }
  SetTextColour(4);
  for (int column = 1; column <= 80; ++column) WriteAt(column, 11, "\xC4");
}
