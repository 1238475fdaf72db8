// qorgen from start to exit on the headless PC: the real program with a key script and a
// capture, read back from its trace and snapshots; and the text output it ends with.

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_run.h"
#include "font_capture_table.h"
#include "pc/vga.h"
#include "picture_reference.h"
#include "qorgen/vga/picture_file.h"
#include "startup_machine.h"
#include "tests/support/run_time_error.h"

namespace qorgen_test {
namespace {

namespace fs = std::filesystem;

using qor_test::IsRunTimeErrorReport;
using qor_test::ReadFile;
using ProgramRun = qorgen_e2e::RunResult;

// Runs the program in a fresh directory with `keys` and, when given, a heap of `heap` bytes.
ProgramRun RunQorgen(const std::string& keys, const std::string& heap = "") {
  qorgen_e2e::RunOptions options;
  if (!heap.empty()) options.heap = heap;
  return qorgen_e2e::RunQorgen(keys, options);
}

// The trace's screen events: mode sets, waits, key codes and the exit, with every run of DAC
// writes as one "dac xN".
std::vector<std::string> ScreenEvents(const std::vector<std::string>& events) {
  std::vector<std::string> out;
  int dac = 0;
  for (const std::string& e : events) {
    if (e == "dac") {
      ++dac;
      continue;
    }
    const bool kept = e.starts_with("mode ") || e.starts_with("wait ") || e.starts_with("key ") ||
                      e.starts_with("exit ");
    if (!kept) continue;
    if (dac > 0) out.push_back("dac x" + std::to_string(dac));
    dac = 0;
    out.push_back(e);
  }
  if (dac > 0) out.push_back("dac x" + std::to_string(dac));
  return out;
}

Palette EgaRule() {
  Palette p{};
  const auto entries = pc::EgaRulePalette();
  for (int i = 0; i < 256; ++i) {
    p[3 * i] = entries[i].red;
    p[3 * i + 1] = entries[i].green;
    p[3 * i + 2] = entries[i].blue;
  }
  return p;
}

std::string Dx(int n) {
  return "dac x" + std::to_string(n);
}

// The mode 0x13 screen with the loaded picture and nothing else.
std::vector<std::uint8_t> PictureScreen() {
  std::vector<std::uint8_t> screen = LoadedPicture(PictureFile());
  screen.resize(64000, 0);
  return screen;
}

constexpr std::initializer_list<GlyphCode> kApplication = {1, 16, 16, 12, 9, 3, 1, 20, 9, 15, 14};
constexpr std::initializer_list<GlyphCode> kGenerator = {7, 5, 14, 5, 18, 1, 20, 15, 18};

void BlankText(std::vector<std::uint8_t>& screen, int x, int y,
               std::initializer_list<GlyphCode> codes) {
  int pen = x;
  for (GlyphCode code : codes) {
    for (int i = 1; i <= CapturedWidth(code); ++i)
      for (int j = 1; j <= 9; ++j) screen[(y + j) * 320 + pen + i] = 0;
    pen += CapturedWidth(code) + 2;
  }
}

// The first differing pixel of two screens, for a readable failure.
std::string FirstDifference(const std::vector<std::uint8_t>& expected, const std::string& shown) {
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (static_cast<std::uint8_t>(shown[i]) != expected[i])
      return "pixel (" + std::to_string(i % 320) + ", " + std::to_string(i / 320) + ") is " +
             std::to_string(static_cast<std::uint8_t>(shown[i])) + ", expected " +
             std::to_string(expected[i]);
  return "";
}

class EscAtTheMenu : public testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new ProgramRun(RunQorgen("{Esc}")); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static ProgramRun* run_;
};
ProgramRun* EscAtTheMenu::run_ = nullptr;

TEST_F(EscAtTheMenu, RunsTheStartUpAndShutdownInOrder) {
  ASSERT_EQ(run_->exit_code, 0) << run_->out;
  const Palette black{};
  const Palette masked = MaskedPicturePalette();
  const Palette& full = PicturePalette;
  const Palette startup = EgaRule();  // the DAC as the PC powers on in text mode
  const int clear = PredictedFadeWrites(startup, black);
  const int picture_in = PredictedFadeWrites(black, masked);
  const int text_in = PredictedFadeWrites(masked, full);
  const int text_out = PredictedFadeWrites(full, masked);
  const int text_back = PredictedFadeWrites(black, startup);
  RecordProperty("clear_screen_writes", clear);
  RecordProperty("picture_fade_in_writes", picture_in);
  RecordProperty("title_fade_in_writes", text_in);
  RecordProperty("title_fade_out_writes", text_out);
  RecordProperty("shutdown_fade_writes", text_back);
  const std::vector<std::string> expected = {
      Dx(clear),
      "mode 13",
      Dx(1),
      "wait 2000",
      Dx(picture_in + text_in),
      "wait 2000",
      Dx(text_out + text_in),  // the title fades out, the menu fades in
      "key 27",
      "mode 3",
      Dx(1),
      "wait 2000",
      Dx(text_back),
      "exit 0"};
  EXPECT_EQ(ScreenEvents(run_->Events()), expected);
}

TEST_F(EscAtTheMenu, TitleOverThePictureShiftedEightPixels) {
  const std::string snap = run_->capture.SnapshotAt("wait 2000", 2);
  ASSERT_EQ(snap.size(), 64000u + 768u);
  std::vector<std::uint8_t> expected = PictureScreen();
  DrawStripText(expected, 100, 120, kApplication);
  DrawStripText(expected, 105, 140, kGenerator);
  EXPECT_EQ(FirstDifference(expected, snap), "");
  EXPECT_TRUE(std::equal(PicturePalette.begin(), PicturePalette.end(), snap.begin() + 64000));
}

TEST_F(EscAtTheMenu, MenuOverThePictureWithTheTitleBoxesBlank) {
  const std::string snap = run_->capture.SnapshotAt("key 27", 1);
  ASSERT_EQ(snap.size(), 64000u + 768u);
  std::vector<std::uint8_t> expected = PictureScreen();
  BlankText(expected, 100, 120, kApplication);
  BlankText(expected, 105, 140, kGenerator);
  DrawStripText(expected, 122, 115, {1, 14, 19, 9});
  DrawStripText(expected, 125, 130, {22, 7, 1});
  DrawStripText(expected, 115, 160, {3, 15, 4, 9, 14, 7});
  DrawStripText(expected, 119, 145, {13, 21, 19, 9, 3});
  DrawStripText(expected, 125, 175, {5, 24, 9, 20});
  DrawStripGlyph(expected, 100, 115, 37);
  EXPECT_EQ(FirstDifference(expected, snap), "");
  EXPECT_TRUE(std::equal(PicturePalette.begin(), PicturePalette.end(), snap.begin() + 64000));
}

TEST_F(EscAtTheMenu, ShutdownWaitsOnABlackTextScreen) {
  const std::string snap = run_->capture.SnapshotAt("wait 2000", 3);
  ASSERT_EQ(snap.size(), 4000u + 768u);
  for (std::size_t i = 0; i < 4000; i += 2) {
    EXPECT_EQ(snap[i], ' ') << "cell " << i / 2;
    EXPECT_EQ(snap[i + 1], 0x07) << "cell " << i / 2;
  }
  EXPECT_TRUE(std::all_of(snap.begin() + 4000, snap.end(), [](char v) { return v == 0; }));
}

TEST_F(EscAtTheMenu, EndsOnTheCreditTextInTheStartUpColours) {
  const std::string final_screen = run_->capture.Snapshot("final");
  ASSERT_EQ(final_screen.size(), 4000u + 768u);
  std::string row1;
  for (int column = 0; column < 80; ++column) row1 += final_screen[2 * column];
  const std::size_t length = row1.find_last_not_of(' ') + 1;
  EXPECT_GT(length, 10u) << row1;
  EXPECT_LT(length, 80u);
  EXPECT_NE(row1[0], ' ');
  RecordProperty("credit_text", row1.substr(0, length));
  for (std::size_t i = 0; i < 4000; i += 2) {
    if (i >= 160) {
      EXPECT_EQ(final_screen[i], ' ') << "cell " << i / 2;
    }
    EXPECT_EQ(final_screen[i + 1], 0x07) << "cell " << i / 2;
  }
  const Palette startup = EgaRule();
  EXPECT_TRUE(std::equal(startup.begin(), startup.end(), final_screen.begin() + 4000));

  // As seen: light grey on black in the first text row only, within the text and the cell behind
  // it where the cursor stands (9 x 16 dots a cell).
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::string path = (run_->capture.directory() / "final.png").string();
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(image.width, 720u);
  ASSERT_EQ(image.height, 400u);
  int lit_in_text = 0;
  for (std::size_t y = 0; y < 400; ++y)
    for (std::size_t x = 0; x < 720; ++x) {
      const std::uint8_t* p = &rgb[(y * 720 + x) * 3];
      const bool lit = p[0] != 0 || p[1] != 0 || p[2] != 0;
      if (!lit) continue;
      EXPECT_TRUE(y < 16 && x < (length + 1) * 9) << "lit at (" << x << ", " << y << ")";
      EXPECT_TRUE(p[0] == 0xAA && p[1] == 0xAA && p[2] == 0xAA) << "(" << x << ", " << y << ")";
      if (y < 16 && x < length * 9) ++lit_in_text;
      if (testing::Test::HasFailure()) return;
    }
  EXPECT_GT(lit_in_text, 100);
}

// The text output of the shutdown: at the top left after the mode set, in the attribute the
// program found under the cursor, the cursor behind the last character.
using TextOutput = QorgenMachine;

TEST_F(TextOutput, CreditLandsTopLeftInTheStartAttributeWithTheCursorBehind) {
  // A user whose prompt left yellow on blue under the cursor (row 2, column 1).
  auto text = machine_.VgaAfterOutput().visible_text();
  text[(1 * 80 + 0) * 2 + 1] = 0x1E;
  AttachServices(machine_);
  SetVideoMode(3);
  WriteText("Made by someone");
  auto shown = machine_.ViewAfterOutput().vga().visible_text();
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(shown[2 * i], static_cast<std::uint8_t>("Made by someone"[i]));
    EXPECT_EQ(shown[2 * i + 1], 0x1E);
  }
  EXPECT_EQ(shown[2 * 15], ' ');
  EXPECT_EQ(machine_.ViewAfterOutput().text().cursor_column(), 16);
  EXPECT_EQ(machine_.ViewAfterOutput().text().cursor_row(), 1);
}

TEST(StartupHeap, TooLittleForThePictureIsRunTimeError203) {
  const ProgramRun run = RunQorgen("{Esc}", "65520");
  EXPECT_EQ(run.exit_code, 203);
  EXPECT_TRUE(IsRunTimeErrorReport(run.out, 203)) << run.out;
  // Nothing is restored: the program ends in mode 0x13 on the black DAC.
  const std::vector<std::string> screen = ScreenEvents(run.Events());
  ASSERT_GE(screen.size(), 3u);
  EXPECT_EQ(screen[screen.size() - 3], "mode 13");
  EXPECT_EQ(screen[screen.size() - 2], Dx(1));
  EXPECT_EQ(screen.back(), "exit 203");
}

TEST(StartupHeap, ExactlyTheWorkBufferIsEnough) {
  const ProgramRun run = RunQorgen("{Esc}", "65521");
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace qorgen_test
