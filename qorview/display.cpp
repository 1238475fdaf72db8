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

// The file's bytes, the first always, then until the end or a 26, with the file's place and
// DOS's output in the loop's hands. Without the delay, the bytes after this one that need nothing
// on their way go at once, as as many rounds would send them. A function of its own, which a
// browser's compiler takes up as soon as a display begins.
[[gnu::noinline]] void SendTextBytes() {
  ByteLoop loop;
  do {
    std::uint8_t c = loop.ReadTextChar();
    loop.DosPutChar(c);
    if (DelayOn) {
      loop.WaitMs(1);
    } else {
      loop.SendPlainBytes();
    }
  } while (!loop.AtEndOfText());
}

}  // namespace

void StartDisplay() {
  if (!TwentyFiveLines) SetFiftyLines();
  SetCursorShape(false);
  ClearTextScreen();
}

void SendArtFile(std::string_view name) {
  OpenTextFile(name);
  SendTextBytes();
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
