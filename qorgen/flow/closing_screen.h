#pragma once
// The abbreviation prompt and the closing screen.

void AskAbbreviation();
void ShowClosingScreen();
