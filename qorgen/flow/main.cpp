// qorgen, the application generator: the program entry and its main sequence, from the colours
// of the user's text screen through the picture, the title and the menu back to the text screen.

#include <algorithm>
#include <initializer_list>

#include "hosts/run.h"
#include "pc/machine.h"
#include "qorgen/flow/menu.h"
#include "qorgen/font/glyph_font.h"
#include "qorgen/font/text_line.h"
#include "qorgen/services/services.h"
#include "qorgen/vga/palette.h"
#include "qorgen/vga/picture.h"

namespace {

// The text colours and whatever else sits at 60 to 80: black while the title and the menu are
// drawn, so they can be faded in.
constexpr int kFirstMasked = 60;
constexpr int kLastMasked = 80;

// "APPLICATION" and "GENERATOR" in glyph codes.
constexpr std::initializer_list<GlyphCode> kTitleLine1 = {1, 16, 16, 12, 9, 3, 1, 20, 9, 15, 14};
constexpr std::initializer_list<GlyphCode> kTitleLine2 = {7, 5, 14, 5, 18, 1, 20, 15, 18};

constexpr const char* kCreditText = "QOR Application Generator, coded by Nightjar of QOR";

void FillLine(std::initializer_list<GlyphCode> codes) {
  Line.fill(0);
  std::copy(codes.begin(), codes.end(), Line.begin() + 1);
}

void Qorgen(pc::Pc& machine) {
  AttachServices(machine);
  SelectStatusPort();
  Decoder.target = FrameBuffer();

  // Start-up: the user's colours are kept for the way back, the text screen fades out.
  ReadDac(StartupPalette);
  ClearScreen();
  SetVideoMode(0x13);
  BlackPalette.fill(0);
  WriteDac(BlackPalette);  // nothing is seen until the picture fades in
  TargetPalette = PicturePalette;
  ShowPicture();
  PutPixel(0, 0, 0);
  WaitMs(2000);
  CaptureFont();
  MaskedPalette = TargetPalette;
  std::fill(MaskedPalette.begin() + 3 * kFirstMasked, MaskedPalette.begin() + 3 * (kLastMasked + 1),
            0);
  FillLine(kTitleLine1);
  DrawText(100, 120, Line);
  BuildPunctuationGlyphs();
  FillLine(kTitleLine2);
  DrawText(105, 140, Line);
  FullPalette = TargetPalette;
  FadeToMasked();  // the picture fades in, the title still hidden
  FadeToFull();    // the title fades in over it
  WaitMs(2000);
  FadeToMasked();  // and out again before it is wiped
  FillLine(kTitleLine1);
  EraseText(100, 120, Line);
  FillLine(kTitleLine2);
  EraseText(105, 140, Line);
  DrawMenu();
  FadeToFull();
  RunMenu();  // at most one application

  // Shutdown: back to the text screen, which fades in to the user's colours with the credit.
  FullPalette = StartupPalette;
  SetVideoMode(3);
  WriteDac(BlackPalette);
  WaitMs(2000);
  WriteText(kCreditText);
  FadeToFull();
}  // exit code 0

}  // namespace

// What --help says of the generator; the host adds where it runs and the PC's settings.
constexpr const char* kAbout =
    "The QOR application generator: takes you through an application to the group on a\n"
    "320x200, 256-colour screen, one field at a time, and writes the answers as a text file in\n"
    "the current directory. Letters come out as capitals; digits, space and - ? , ! . are the\n"
    "other characters. Backspace erases, Enter or Esc ends a field; there is no going back.\n";

int main(int argc, char** argv) {
  return pc::Run({.name = "qorgen", .has_terminal_host = false, .about = kAbout}, argc, argv,
                 &Qorgen);
}
