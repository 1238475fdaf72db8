#pragma once
// The display of one art file, in the steps around its byte loop.
//
// StartDisplay switches to 50 lines when the M switch says so, hides the cursor and clears the
// screen in the current colour (the menu leaves red). SendArtFile sends the file byte by byte
// through DOS output, so the ANSI console driver draws it, waiting 1 ms after each byte while the
// delay is on; the first byte always goes, then the display stops at the end or before a 26.
// ShowPrompt writes the prompt: in 25 lines at column 25 of the last row, the row then dark grey;
// in 50 lines where the piece left the cursor, after 24 blanks, in dark grey. EndDisplay sets the
// text mode again and hides the cursor; the menu loop puts its screen back.

#include <string_view>

void StartDisplay();
void SendArtFile(std::string_view name);
void ShowPrompt();
void EndDisplay();
