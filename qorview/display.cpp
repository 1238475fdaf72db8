// The display of one art file (display.h): its start, its byte loop, the prompt and its end.
#include "qorview/display.h"

#include <string>

#include "qorview/catalogue.h"
#include "qorview/console.h"
#include "qorview/menu_loop.h"

namespace {

// The prompt and its row: dark grey on black.
constexpr std::uint8_t kDarkGrey = 8;

std::string Prompt() {
  return "[\xFE]Press Any Key to Continue[\xFE]";
}

}  // namespace

void StartDisplay() {
  if (!TwentyFiveLines) SetFiftyLines();
  SetCursorShape(false);
  ClearTextScreen();
}

void SendArtFile(std::string_view name) {
  OpenTextFile(name);
  do {
    std::uint8_t c = ReadTextChar();
    DosPutChar(c);
    if (DelayOn) WaitMs(1);
  } while (!AtEndOfText());
  CloseTextFile();
}

void ShowPrompt() {
  if (TwentyFiveLines) {
    WriteAt(25, 25, Prompt());
    HighlightRow(25, kDarkGrey);
  } else {
    SetTextColour(kDarkGrey);
    WriteText(std::string(24, ' ') + Prompt());
  }
}

void EndDisplay() {
  ResetTextMode();
  SetCursorShape(false);
}
