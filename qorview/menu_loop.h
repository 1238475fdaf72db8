#pragma once
// The menu loop over the catalogue rows, the display of one art file, and the farewell.
//
// The highlight bar is the selected row in light grey (0x07); a row the bar has left is dark grey
// (0x08), the colour of the entries. A display sends the file byte by byte through DOS output, so
// the ANSI console driver draws it, and puts the 4000 bytes of screen memory saved before it back
// afterwards, so the menu returns cell for cell as it was.

#include <array>
#include <cstdint>
#include <string>

// The highlighted entry (1-based) and the first entry on row 12; the bar is on row
// SelectedEntry - FirstShownEntry + 12, which is SelectedEntry + 11 while all entries fit.
extern thread_local constinit int SelectedEntry;
extern thread_local constinit int FirstShownEntry;
// The code the menu loop read last.
extern thread_local constinit std::uint8_t KeyCode;
// Screen memory as it was when the display began.
extern thread_local constinit std::array<std::uint8_t, 4000> SavedScreen;
// The name of the file to display: the first 13 cells of the bar's row, blanks included.
extern thread_local std::string ViewName;

// Sets the attribute of columns 1 to 80 of `row`; the characters stay.
void HighlightRow(int row, std::uint8_t attribute);
void ToggleFlag(bool& flag);
// The characters of columns 1 to 13 of `row`.
std::string ReadNameFromScreen(int row);
// Returns when Esc is read.
void RunViewerMenu();
void ViewFile();
void ShowExitCredits();
