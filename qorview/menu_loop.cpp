// The menu loop (Up, Down, D, M, Enter, Esc), the display of the selected file and the version
// and credit lines at exit.
#include "qorview/menu_loop.h"

#include <cstring>

#include "qorview/catalogue.h"
#include "qorview/console.h"
#include "qorview/display.h"

thread_local constinit int SelectedEntry = 1;
thread_local constinit int FirstShownEntry = 1;
thread_local constinit std::uint8_t KeyCode = 0;
thread_local constinit std::array<std::uint8_t, 4000> SavedScreen{};
thread_local std::string ViewName;

namespace {

constexpr std::uint8_t kBarAttribute = 0x07;
constexpr std::uint8_t kEntryAttribute = 0x08;
constexpr std::uint8_t kKeyEnter = 13;
constexpr std::uint8_t kKeyEsc = 27;
constexpr std::uint8_t kScanUp = 72;
constexpr std::uint8_t kScanDown = 80;
constexpr std::string_view kExitCredit =
    "Art by vantrelis, code by morrow. Keep the colours burning - QOR";

int BarRow() {
  return SelectedEntry - FirstShownEntry + kFirstEntryRow;
}

}  // namespace

void HighlightRow(int row, std::uint8_t attribute) {
  std::uint8_t* cell = ScreenMemory() + (row - 1) * 160;
  for (int column = 0; column < 80; ++column) cell[column * 2 + 1] = attribute;
}

void ToggleFlag(bool& flag) {
  flag = !flag;
}

std::string ReadNameFromScreen(int row) {
  const std::uint8_t* cell = ScreenMemory() + (row - 1) * 160;
  std::string name;
  for (int column = 0; column < 13; ++column) name.push_back(static_cast<char>(cell[column * 2]));
  return name;
}

void RunViewerMenu() {
  SelectedEntry = 1;
  FirstShownEntry = 1;
  for (;;) {
    // An empty catalogue has no entry to put the bar on.
    if (EntryCount > 0) HighlightRow(BarRow(), kBarAttribute);
    KeyCode = UpperCase(NextKey());
    if (KeyCode == 'D') {
      ToggleFlag(DelayOn);
      SetTextColour(0);
      SetTextBackground(7);
      WriteAt(25, 24, DelayOn ? "On " : "Off");
      SetTextBackground(0);
    }
    if (KeyCode == 'M') {
      ToggleFlag(TwentyFiveLines);
      SetTextColour(0);
      SetTextBackground(7);
      WriteAt(50, 24, TwentyFiveLines ? "25" : "50");
      SetTextBackground(0);
    }
    if (KeyCode == 0) {
      KeyCode = NextKey();
      if (KeyCode == kScanDown && SelectedEntry < EntryCount) {
        HighlightRow(BarRow(), kEntryAttribute);
        ++SelectedEntry;
        if (BarRow() >= kFirstEntryRow + kShownEntries) ShowEntriesFrom(++FirstShownEntry);
      }
      if (KeyCode == kScanUp && SelectedEntry > 1) {
        HighlightRow(BarRow(), kEntryAttribute);
        --SelectedEntry;
        if (BarRow() < kFirstEntryRow) ShowEntriesFrom(--FirstShownEntry);
      }
    }
    if (KeyCode == kKeyEnter && EntryCount > 0) ViewFile();
    if (KeyCode == kKeyEsc) return;
  }
}

void ViewFile() {
  std::memcpy(SavedScreen.data(), ScreenMemory(), SavedScreen.size());
  ViewName = ReadNameFromScreen(BarRow());
  StartDisplay();
  SendArtFile(ViewName);
  ShowPrompt();
  NextKey();
  EndDisplay();
  std::memcpy(ScreenMemory(), SavedScreen.data(), SavedScreen.size());
}

void ShowExitCredits() {
  SetCursorShape(true);
  ResetTextMode();
  WriteText("QOR View v" + std::string(VersionText) + "\r\n");
  WriteText(std::string(kExitCredit) + "\r\n");
}
