// The PC's settings seen through the real viewer: QOR_ICE (the blink held off across the M
// switch's mode set, and switched per file by its SAUCE record), QOR_SCROLL_FILL (the cells of the
// rows a scroll brings in) and settings that cannot be used.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/qorart/sauce_fixture.h"
#include "tests/qorview/viewer_run.h"
#include "tests/support/files.h"
#include "tests/support/headless_run.h"
#include "tests/support/scratch.h"

namespace qorview_test {
namespace {

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb kRed = {0xAA, 0x00, 0x00};        // colour 4, a blinking cell's background
constexpr Rgb kBrightRed = {0xFF, 0x55, 0x55};  // colour 12, the same cell's iCE background

// The picture of the `n`-th snapshot (from 1) as the user saw it.
std::vector<std::uint8_t> SnapshotPicture(const ViewerRun& run, std::size_t n) {
  char name[16];
  std::snprintf(name, sizeof name, "%04zu.png", n);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::string path = (run.capture.directory() / name).string();
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) || image.width != 720 ||
      image.height != 400) {
    ADD_FAILURE() << path << " is not a 720x400 picture";
    return {};
  }
  return rgb;
}

// The colour of the middle dot of a blank cell (columns and rows from 1) on a screen of `rows`.
Rgb CellBackground(const std::vector<std::uint8_t>& rgb, int column, int row, int rows) {
  if (rgb.empty()) return {};
  const int height = 400 / rows;
  const std::size_t x = static_cast<std::size_t>((column - 1) * 9 + 4);
  const std::size_t y = static_cast<std::size_t>((row - 1) * height + height / 2);
  const std::uint8_t* p = &rgb[(y * 720 + x) * 3];
  return {p[0], p[1], p[2]};
}

// Blanks in blink on red: a blinking red block under DOS, a bright red one in iCE colours.
const std::string kBlinkingBlanks = "\x1b[5;41m          \x1b[0m";

TEST(PcSettings, IceColoursHoldTheBlinkOffAcrossTheViewersModeSets) {
  struct Case {
    const char* ice;  // QOR_ICE, or nothing
    const char* keys;
    std::size_t prompt_snap;  // the snapshot at the prompt's key read
    int rows;
    Rgb background;
  };
  const Case cases[] = {
      {nullptr, "{Enter} {Esc}", 2, 25, kRed},
      {"off", "m{Enter} {Esc}", 3, 50, kRed},
      {"on", "{Enter} {Esc}", 2, 25, kBrightRed},
      // M sets a mode and loads the 8x8 font before the display, turning the blink back on.
      {"on", "m{Enter} {Esc}", 3, 50, kBrightRed},
      // And again after a display and a mode set back to the menu's 25 rows.
      {"on", "m{Enter} {Enter} {Esc}", 5, 50, kBrightRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ice ? c.ice : "unset") + " " + c.keys);
    ViewerRun run;
    if (c.ice != nullptr) run.environment.push_back(std::string("QOR_ICE=") + c.ice);
    run.WriteFile("CONFIG.DAT", DosLines({Entry("ICE.ANS", "bright", "someone"), ""}));
    run.WriteFile("ICE.ANS", kBlinkingBlanks);
    ASSERT_EQ(run.Run(c.keys), 0) << run.errors;
    ASSERT_GE(run.snaps.size(), c.prompt_snap);
    ASSERT_EQ(run.snaps[c.prompt_snap - 1].Attr(1, 1), 0xC7);
    EXPECT_EQ(CellBackground(SnapshotPicture(run, c.prompt_snap), 5, 1, c.rows), c.background);
  }
}

TEST(PcSettings, IceColoursBySauceFollowEachFilesRecord) {
  qorart_test::SauceFields ice;
  ice.flags = 0x01;
  qorart_test::SauceFields plain;  // a record without the flag
  qorart_test::SauceFields picture = ice;
  picture.data_type = 2;  // a bitmap: its flags mean nothing for text
  ViewerRun run;
  run.environment.push_back("QOR_ICE=sauce");
  run.WriteFile("CONFIG.DAT",
                DosLines({Entry("ICE.ANS", "one", "someone"), Entry("PLAIN.ANS", "two", "someone"),
                          Entry("BARE.ANS", "three", "someone"),
                          Entry("PICTURE.ANS", "four", "someone"), ""}));
  run.WriteFile("ICE.ANS", qorart_test::WithSauce(kBlinkingBlanks, ice));
  run.WriteFile("PLAIN.ANS", qorart_test::WithSauce(kBlinkingBlanks, plain));
  run.WriteFile("BARE.ANS", kBlinkingBlanks);
  run.WriteFile("PICTURE.ANS", qorart_test::WithSauce(kBlinkingBlanks, picture));
  // Each file, then the iCE one again after the others.
  ASSERT_EQ(run.Run("{Enter} {Down}{Enter} {Down}{Enter} {Down}{Enter} "
                    "{Up}{Up}{Up}{Enter} {Esc}"),
            0)
      << run.errors;
  // Snapshots: the menu, then each prompt and the menu after it (a move is two key codes).
  const std::size_t prompts[] = {2, 6, 10, 14, 22};
  const Rgb expected[] = {kBrightRed, kRed, kRed, kRed, kBrightRed};
  ASSERT_GE(run.snaps.size(), prompts[4]);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(run.snaps[prompts[i] - 1].Attr(1, 1), 0xC7);
    EXPECT_EQ(CellBackground(SnapshotPicture(run, prompts[i]), 5, 1, 25), expected[i]);
  }
}

TEST(PcSettings, ScrollFillBlanksTheNewRowsInTheAttributeOrInBlack) {
  // Thirty rows on blue: five scroll in, while the colour is still blue.
  std::string art = "\x1b[44m";
  for (int n = 1; n <= 30; ++n) art += "row " + std::to_string(n) + "\r\n";
  art += "\x1b[0m";
  struct Case {
    const char* fill;
    std::uint8_t scrolled_in;  // the attribute of the blanks after the text of the last rows
  };
  const Case cases[] = {{nullptr, 0x17}, {"attribute", 0x17}, {"black", 0x07}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill ? c.fill : "unset");
    ViewerRun run;
    if (c.fill != nullptr) run.environment.push_back(std::string("QOR_SCROLL_FILL=") + c.fill);
    run.WriteFile("CONFIG.DAT", DosLines({Entry("TALL.ANS", "tall", "someone"), ""}));
    run.WriteFile("TALL.ANS", art);
    ASSERT_EQ(run.Run("{Enter} {Esc}"), 0) << run.errors;
    ASSERT_GE(run.snaps.size(), 2u);
    const TextScreen& shown = run.snaps[1];
    // Rows 1 to 19 were cleared by the viewer before the display (in the menu's last colour,
    // red): blue only where written. Rows 20 to 25 came in by a scroll.
    EXPECT_EQ(shown.RowTrimmed(1), "row 7");
    EXPECT_EQ(shown.Attr(1, 1), 0x17);
    EXPECT_EQ(shown.Attr(10, 19), 0x04);
    EXPECT_EQ(shown.RowTrimmed(24), "row 30");
    for (int row = 20; row <= 24; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(shown.Attr(1, row), 0x17);  // the text itself is blue either way
      for (int column = 8; column <= 80; ++column)
        ASSERT_EQ(shown.Attr(column, row), c.scrolled_in) << column;
    }
  }
}

TEST(PcSettings, ModemPacingTimesADisplayOnTheVirtualClock) {
  // 960 characters, from the Enter that opens the file to the prompt's key read.
  struct Case {
    const char* baud;
    const char* keys;
    double ms;
  };
  const Case cases[] = {
      {nullptr, "{Enter} {Esc}", 0},
      {"9600", "{Enter} {Esc}", 1000},
      {"300", "{Enter} {Esc}", 32000},
      {"115200", "{Enter} {Esc}", 83.333},
      // The viewer's delay of 1 ms after each byte adds to the line's time.
      {"9600", "d{Enter} {Esc}", 1960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.baud ? c.baud : "unset") + " " + c.keys);
    ViewerRun run;
    if (c.baud != nullptr) run.environment.push_back(std::string("QOR_BAUD=") + c.baud);
    run.WriteFile("CONFIG.DAT", DosLines({Entry("LINE.ANS", "a line", "someone"), ""}));
    run.WriteFile("LINE.ANS", std::string(960, '#'));
    ASSERT_EQ(run.Run(c.keys), 0) << run.errors;
    std::vector<double> key_times;
    for (const qor_test::TraceLine& line : run.capture.Trace())
      if (line.event.starts_with("key ")) key_times.push_back(line.ms);
    const std::size_t enter = c.keys[0] == 'd' ? 1 : 0;
    ASSERT_GT(key_times.size(), enter + 1);
    EXPECT_NEAR(key_times[enter + 1] - key_times[enter], c.ms, 0.002);
    ASSERT_GE(run.snaps.size(), enter + 2);
    EXPECT_EQ(run.snaps[enter + 1].Row(12), std::string(80, '#'));
  }
}

TEST(PcSettings, AValueThatCannotBeUsedEndsTheRunBeforeItStarts) {
  struct Case {
    const char* setting;
    const char* complaint;
  };
  const Case cases[] = {
      {"QOR_ICE=yes", "QOR_ICE='yes' is not a choice; use off, on or sauce"},
      {"QOR_SCROLL_FILL=grey", "QOR_SCROLL_FILL='grey' is not a choice; use attribute or black"},
      {"QOR_BAUD=9601",
       "QOR_BAUD='9601' is not a modem speed; use one of 300, 1200, 2400, 4800, 9600, 14400, "
       "19200, 28800, 38400, 57600, 115200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    qor_test::ScratchDirectory scratch("qorview");
    qor_test::WriteFile(scratch.path() / "CONFIG.DAT", DosLines({Entry("A", "a", "someone"), ""}));
    qor_test::HeadlessRequest request;
    request.process.program = QORVIEW_BINARY;
    request.process.directory = scratch.path();
    request.process.set = {c.setting};
    request.keys = "{Esc}";
    request.keys_file = scratch.path() / "keys.txt";
    const qor_test::HeadlessResult run = qor_test::RunHeadless(request);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, std::string("qorview: ") + c.complaint + "\n");
  }
}

}  // namespace
}  // namespace qorview_test
