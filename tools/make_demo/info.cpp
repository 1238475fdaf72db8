// QORINFO.ANS: the pack's read-me in a double frame, followed by a Ctrl-Z and a record of the
// file's title, artist and date. DOS shows everything up to the Ctrl-Z; the viewer stops there,
// so the record stays for whoever reads the file itself.
#include <string>

#include "tools/make_demo/pen.h"
#include "tools/make_demo/pieces.h"

namespace make_demo {

namespace {

constexpr std::uint8_t kFrame = Attribute(kBlue, kBlack),
                       kFrameLight = Attribute(kLightBlue, kBlack),
                       kHeading = Attribute(kWhite, kBlack), kBody = Attribute(kLightGrey, kBlack),
                       kDim = Attribute(kDarkGrey, kBlack), kName = Attribute(kLightCyan, kBlack);

void Frame(Canvas& art, int top, int bottom, int left, int right) {
  for (int col = left + 1; col < right; ++col) {
    const std::uint8_t a = (col - left) % 9 == 4 ? kFrameLight : kFrame;
    art.Put(top, col, 0xCD, a);
    art.Put(bottom, col, 0xCD, a);
  }
  for (int row = top + 1; row < bottom; ++row) {
    art.Put(row, left, 0xBA, kFrame);
    art.Put(row, right, 0xBA, kFrame);
  }
  art.Put(top, left, 0xC9, kFrameLight);
  art.Put(top, right, 0xBB, kFrameLight);
  art.Put(bottom, left, 0xC8, kFrameLight);
  art.Put(bottom, right, 0xBC, kFrameLight);
}

}  // namespace

Piece MakeInfo() {
  Canvas art(24);
  Frame(art, 2, 23, 3, 78);

  // A small logo: three rows of half blocks, lit from the top.
  const char* logo[] = {"▄▀▀▀▄   ▄▀▀▀▄   █▀▀▀▄", "█   █   █   █   █▄▄▄▀", "▀▄▄▀▄▄  ▀▄▄▄▀   █   ▀▄"};
  const std::uint8_t logo_colour[] = {Attribute(kWhite, kBlack), Attribute(kLightBlue, kBlack),
                                      Attribute(kBlue, kBlack)};
  for (int i = 0; i < 3; ++i) art.Text(3 + i, 30, logo[i], logo_colour[i]);
  art.Text(7, 26, "─── the QOR art pack: read me ───", kHeading);
  art.Text(7, 26, "───", kFrameLight);
  art.Text(7, 56, "───", kFrameLight);

  art.Text(9, 7, "in this pack", kName);
  const struct {
    const char *file, *what, *who;
  } files[] = {
      {"QORLOGO  ANS", "our name in chrome letters", "vantrelis"},
      {"SKYLINE  ANS", "sunset over the harbour city", "oxbrine"},
      {"ABYSS50  ANS", "a dive in fifty lines", "marrowfax"},
      {"QORINFO  ANS", "this file", "quillet"},
      {"STARFALL ANS", "drawn with the cursor, out of order", "quillet"},
      {"TESTCARD ANS", "colours, blink and the character set", "tessaly"},
  };
  int row = 10;
  for (const auto& f : files) {
    art.Text(row, 9, f.file, kHeading);
    art.Text(row, 23, f.what, kBody);
    for (int col = 24 + static_cast<int>(std::string(f.what).size()); col < 62; col += 2) {
      art.Put(row, col, 0xFA, kDim);
    }
    art.Text(row, 63, f.who, kName);
    ++row;
  }

  art.Text(17, 7, "greetings", kName);
  art.Text(18, 9, "the Lantern Guild · Quiet Alloy · Ferrous Jam · Saltmarsh Tapes", kBody);
  art.Text(19, 9, "and every sysop who keeps a board up at three in the morning", kBody);

  art.Text(21, 7, "view them with QOR View, or type them at the DOS prompt", kDim);
  art.Text(22, 7, "this file ends at a Ctrl-Z: the record after it is not for the screen", kDim);

  AnsiPen pen(25);
  pen.ClearScreen(0x07);
  WriteRows(art, pen);
  pen.Finish();
  pen.ExpectScreen(art);
  // The record: one field a line, CR LF, after the end-of-file mark.
  pen.AppendUnshown(
      "\x1a"
      "[qor-info]\r\n"
      "title=The QOR art pack: read me\r\n"
      "artist=quillet\r\n"
      "group=QOR\r\n"
      "date=1994-05-07\r\n"
      "columns=80\r\n"
      "rows=24\r\n");
  return {"QORINFO.ANS", "Read me, with a record after Ctrl-Z", "quillet", pen.bytes(),
          pen.screen()};
}

}  // namespace make_demo
