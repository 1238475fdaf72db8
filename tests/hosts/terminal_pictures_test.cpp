// The real programs in a terminal of the test's own (a pseudo-terminal, pty_terminal.h): one that
// answers nothing, or shows no pictures, gets the character cells at once; one that shows sixel
// or kitty pictures gets the VGA's own frame, pixel for pixel the headless capture of the same
// moment, centred, and only the rows that changed afterwards; qorgen runs there too, and is
// refused by a terminal without pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_picture.h"
#include "tests/hosts/pty_terminal.h"
#include "tests/support/files.h"
#include "tests/support/headless_run.h"
#include "tests/support/png_lines.h"
#include "tests/support/scratch.h"

namespace terminal_test {
namespace {

namespace fs = std::filesystem;

const std::string kDownKey = "\x1bOB";  // what xterm sends for Down with the keypad on
const std::string kEscKey = "\x1b";

// The picture the headless host captured at snapshot `snapshot` of `program` run with `keys`.
pc::Image Captured(const fs::path& program, const std::vector<std::string>& args,
                   const fs::path& directory, const std::string& keys, const std::string& snapshot,
                   const fs::path& scratch) {
  fs::create_directories(scratch);
  qor_test::HeadlessRequest request;
  request.process.program = program;
  request.process.args = args;
  request.process.directory = directory;
  request.keys = keys;
  request.keys_file = scratch / "keys";
  request.capture = scratch / "capture";
  const qor_test::HeadlessResult run = qor_test::RunHeadless(request);
  return qor_test::ReadPng(request.capture / (snapshot + ".png"));
}

// The largest difference of a colour component between two pictures of one size; 256 when their
// sizes differ.
int WorstDifference(const pc::Image& a, const pc::Image& b) {
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return 256;
  int worst = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i)
    worst = std::max(worst, std::abs(a.rgb[i] - b.rgb[i]));
  return worst;
}

struct Kind {
  const char* name;
  PtyAnswers answers;
  int tolerance;     // sixel colours are percentages
  bool sends_bands;  // sixel sends the changed rows; kitty graphics a replaced image
};

Kind Sixel() {
  PtyAnswers a;
  a.device_attributes = "\x1b[?63;1;2;4;6;9;15;22c";
  return {"sixel", a, 2, true};
}
Kind Kitty() {
  PtyAnswers a;
  a.has_kitty_graphics = true;
  return {"kitty", a, 0, false};
}

// Whether the terminal shows `expected` enlarged where `placement` puts it.
bool Shows(const PtyTerminal& terminal, const pc::PicturePlacement& placement,
           const pc::Image& expected, int tolerance) {
  pc::Image enlarged;
  pc::EnlargeImage(expected, placement.scale, enlarged);
  const pc::Image shown = terminal.canvas().Pixels(placement.column * placement.cell_width,
                                                   placement.line * placement.cell_height,
                                                   enlarged.width, enlarged.height);
  return WorstDifference(shown, enlarged) <= tolerance;
}

TEST(TerminalPictures, ATerminalWithoutPicturesGetsCellsAtOnce) {
  PtyAnswers silent;
  silent.answers = false;
  PtyAnswers text_only;  // answers, but names no sixel and knows no kitty graphics
  for (const PtyAnswers& answers : {silent, text_only}) {
    SCOPED_TRACE(answers.answers ? "text only" : "silent");
    PtyTerminal terminal(QORVIEW_BINARY, {}, QOR_DEMO_DIR, {}, 80, 25, answers);
    ASSERT_TRUE(terminal.is_running());
    ASSERT_TRUE(terminal.WaitFor([&] {
      return terminal.output().find("FILENAME.EXT") != std::string::npos;
    })) << terminal.output();
    // The questions were asked; the silence cost no more than the deadline (half a second),
    // here allowed many times over for a loaded machine.
    EXPECT_NE(terminal.output().find("\x1b[c"), std::string::npos);
    EXPECT_LT(terminal.FirstSeen("FILENAME.EXT")->count(), 10'000);
    EXPECT_EQ(terminal.output().find("\x1bP"), std::string::npos) << "no sixel picture";
    EXPECT_EQ(terminal.output().find("a=T"), std::string::npos) << "no kitty picture";
    terminal.Type(kEscKey);
    EXPECT_EQ(terminal.WaitForExit(), 0);
  }
}

TEST(TerminalPictures, TheViewersMenuAndAPieceAsTheCaptureHasThem) {
  qor_test::ScratchDirectory scratch("qor-pictures");
  const pc::Image menu =
      Captured(QORVIEW_BINARY, {}, QOR_DEMO_DIR, "{Esc}", "0001", scratch.path() / "menu");
  const pc::Image piece = Captured(QORVIEW_BINARY, {}, QOR_DEMO_DIR, "{Down}{Down}{Enter}", "0006",
                                   scratch.path() / "piece");
  const pc::Image menu_down =
      Captured(QORVIEW_BINARY, {}, QOR_DEMO_DIR, "{Down}", "0003", scratch.path() / "down");
  // Back at the menu, the bar on the piece shown.
  const pc::Image menu_after =
      Captured(QORVIEW_BINARY, {}, QOR_DEMO_DIR, "{Down}{Down}{Enter}{Esc}", "0007",
               scratch.path() / "back");
  ASSERT_EQ(menu.width, 720);
  ASSERT_EQ(piece.width, 720);
  ASSERT_EQ(menu_after.width, 720);
  for (const Kind& kind : {Sixel(), Kitty()}) {
    SCOPED_TRACE(kind.name);
    // 100x30 cells of 10x20: 1000x580 pixels above the last line hold the frame once, centred.
    PtyTerminal terminal(QORVIEW_BINARY, {}, QOR_DEMO_DIR, {}, 100, 30, kind.answers);
    ASSERT_TRUE(terminal.is_running());
    const pc::PicturePlacement placement = pc::PlacePicture({100, 30, 0, 0, 10, 20}, 720, 400);
    ASSERT_EQ(placement.scale, 1);
    EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, placement, menu, kind.tolerance); }))
        << terminal.canvas().error();
    EXPECT_TRUE(terminal.output().find("FILENAME.EXT") == std::string::npos)
        << "the menu went as a picture, not as text";
    const std::size_t menu_bytes = terminal.output().size();
    // The bar moves down: in sixel a band of two rows of text goes out, not the whole frame.
    terminal.Type(kDownKey);
    EXPECT_TRUE(
        terminal.WaitFor([&] { return Shows(terminal, placement, menu_down, kind.tolerance); }));
    const std::size_t band_bytes = terminal.output().size() - menu_bytes;
    if (kind.sends_bands) {
      EXPECT_LT(band_bytes * 4, menu_bytes)
          << band_bytes << " bytes for the band, " << menu_bytes << " for the menu";
    }
    terminal.Type(kDownKey + "\r");
    EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, placement, piece, kind.tolerance); }))
        << terminal.canvas().error();
    EXPECT_TRUE(terminal.canvas().error().empty()) << terminal.canvas().error();
    terminal.Type(kEscKey);  // back to the menu
    EXPECT_TRUE(
        terminal.WaitFor([&] { return Shows(terminal, placement, menu_after, kind.tolerance); }));
    terminal.Type(kEscKey);
    EXPECT_EQ(terminal.WaitForExit(), 0);
  }
}

TEST(TerminalPictures, ATerminalTooNarrowForTheFrameGetsCells) {
  // 60 cells of 10 pixels: 600 pixels, less than the 720 of the text frame.
  PtyTerminal terminal(QORVIEW_BINARY, {}, QOR_DEMO_DIR, {}, 60, 30, Sixel().answers);
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.output().find("FILENAME.EXT") != std::string::npos;
  })) << terminal.output();
  EXPECT_EQ(terminal.output().find("\x1bP"), std::string::npos) << "no sixel picture";
  terminal.Type(kEscKey);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST(TerminalPictures, TheLookBackIsAPictureWithItsLineBelow) {
  qor_test::ScratchDirectory scratch("qor-pictures");
  std::string piece;
  for (int row = 1; row <= 60; ++row)
    piece += "\x1b[3" + std::to_string(row % 8) + "mRow " + std::to_string(row) + "\r\n";
  std::string entry = "TALL.ANS";
  entry.resize(18, ' ');
  qor_test::WriteFile(scratch.path() / "TALL.ANS", piece);
  qor_test::WriteFile(scratch.path() / "CONFIG.DAT", entry + "A tall piece\r\n\r\n");
  PtyTerminal terminal(QORVIEW_BINARY, {}, scratch.path(), {}, 100, 30, Sixel().answers);
  const pc::PicturePlacement placement = pc::PlacePicture({100, 30, 0, 0, 10, 20}, 720, 400);
  auto picture = [&] {
    return terminal.canvas().Pixels(placement.column * placement.cell_width,
                                    placement.line * placement.cell_height, 720, 400);
  };
  ASSERT_TRUE(
      terminal.WaitFor([&] { return terminal.output().find("\x1bP") != std::string::npos; }));
  // The piece, and the prompt after it, as the headless host shows them.
  const pc::Image live =
      Captured(QORVIEW_BINARY, {}, scratch.path(), "{Enter}", "0002", scratch.path() / "prompt");
  ASSERT_EQ(live.width, 720);
  terminal.Type("\r");
  const int tolerance = Sixel().tolerance;
  ASSERT_TRUE(terminal.WaitFor([&] { return WorstDifference(picture(), live) <= tolerance; }));
  const std::size_t before = terminal.output().size();
  terminal.Type("\x1b[5;2~");  // Shift+PgUp
  EXPECT_TRUE(terminal.WaitFor([&] {
    return terminal.output().find("rows ", before) != std::string::npos &&
           WorstDifference(picture(), live) > tolerance;
  })) << "the view moved back, as a picture, its rows named below it";
  terminal.Type("\x1b[6;2~");  // Shift+PgDn: a page on, the live screen again
  EXPECT_TRUE(terminal.WaitFor([&] { return WorstDifference(picture(), live) <= tolerance; }));
  terminal.Type("x");  // the prompt's key
  terminal.Type(kEscKey);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST(TerminalPictures, ASlowLinkSkipsToTheNewestFrame) {
  // 20,000 bytes a second: a 640x400 sixel picture of qorgen's takes about a second on it, and
  // each of its fades has 63 steps. Queued, they would all go out, late; skipped, the terminal
  // gets a few of them and then the newest frame: the menu.
  qor_test::ScratchDirectory scratch("qor-pictures");
  const pc::Image menu =
      Captured(QORGEN_BINARY, {}, scratch.path(), "", "0003", scratch.path() / "menu");
  ASSERT_EQ(menu.width, 320);
  PtyAnswers answers = Sixel().answers;
  answers.bytes_per_second = 20'000;
  PtyTerminal terminal(QORGEN_BINARY, {}, scratch.path(), {}, 100, 30, answers);
  const pc::PicturePlacement placement = pc::PlacePicture({100, 30, 0, 0, 10, 20}, 320, 200);
  EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, placement, menu, 2); }));
  EXPECT_LT(terminal.canvas().sixel_pictures(), 63);
  terminal.Type(kEscKey);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST(TerminalPictures, QorgenRunsInATerminalWithPicturesOnly) {
  qor_test::ScratchDirectory scratch("qor-pictures");
  const pc::Image menu =
      Captured(QORGEN_BINARY, {}, scratch.path(), "", "0003", scratch.path() / "menu");
  ASSERT_EQ(menu.width, 320);
  for (const Kind& kind : {Kitty(), Sixel()}) {
    SCOPED_TRACE(kind.name);
    PtyTerminal terminal(QORGEN_BINARY, {}, scratch.path(), {}, 100, 30, kind.answers);
    const pc::PicturePlacement placement = pc::PlacePicture({100, 30, 0, 0, 10, 20}, 320, 200);
    ASSERT_EQ(placement.scale, 2);
    EXPECT_TRUE(terminal.WaitFor([&] { return Shows(terminal, placement, menu, kind.tolerance); }))
        << terminal.canvas().error();
    // Esc leaves through the closing screen, back in text mode, and the program ends.
    terminal.Type(kEscKey);
    EXPECT_EQ(terminal.WaitForExit(), 0);
  }
  PtyAnswers text_only;
  PtyTerminal terminal(QORGEN_BINARY, {}, scratch.path(), {}, 100, 30, text_only);
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(terminal.output().find("QOR_TERMINAL_GRAPHICS"), std::string::npos)
      << terminal.output();
}

}  // namespace
}  // namespace terminal_test
