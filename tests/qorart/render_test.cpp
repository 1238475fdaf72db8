// qorart render against the real viewer: every piece of the demo pack byte for byte as the
// capture took it at the prompt, in 25 and 50 rows; the whole of a tall piece; bare line feeds;
// a batch with bad files in it; the progress bar only on a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "qorart/render/viewer_display.h"
#include "tests/qorart/qorart_run.h"
#include "tests/qorview/viewer_run.h"

namespace qorart_test {
namespace {

namespace fs = std::filesystem;
using qorview_test::ViewerRun;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// The names the demo pack's catalogue lists, in its order.
std::vector<std::string> DemoEntries() {
  std::vector<std::string> names;
  std::istringstream lines(qor_test::ReadFile(fs::path(QOR_DEMO_DIR) / "CONFIG.DAT"));
  for (std::string line; std::getline(lines, line);) {
    std::string name = line.substr(0, std::min<std::size_t>(13, line.size()));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

TEST(Render, TheDemoPackIsByteForByteTheViewersPromptInBothLineCounts) {
  const std::vector<std::string> entries = DemoEntries();
  ASSERT_GE(entries.size(), 6u);
  for (bool fifty : {false, true}) {
    SCOPED_TRACE(fifty ? "50 rows" : "25 rows");
    ViewerRun run;
    for (const auto& e : fs::directory_iterator(QOR_DEMO_DIR))
      fs::copy_file(e.path(), run.directory() / e.path().filename());
    std::vector<std::string> args = {"render", "-o", "png"};
    if (fifty) args.insert(args.end(), {"--rows", "50"});
    for (const std::string& name : entries) args.push_back(name);
    QorartResult rendered = RunQorart(run.directory(), args);
    ASSERT_EQ(rendered.exit_code, 0) << rendered.err;

    // The viewer, freshly started for each piece, opens it as its first display.
    for (std::size_t n = 0; n < entries.size(); ++n) {
      SCOPED_TRACE(entries[n]);
      std::string keys = fifty ? "M" : "";
      for (std::size_t d = 0; d < n; ++d) keys += "{Down}";
      ASSERT_EQ(run.Run(keys + "{Enter} {Esc}"), 0) << run.errors;
      // The screen at the prompt is the snapshot after the menu's key reads (a Down is two).
      char stem[16];
      std::snprintf(stem, sizeof stem, "%04zu.png", (fifty ? 1 : 0) + 2 * n + 2);
      const std::string viewer = qor_test::ReadFile(run.directory() / "capture" / stem);
      const std::string ours = qor_test::ReadFile(run.directory() / "png" / (entries[n] + ".png"));
      ASSERT_FALSE(viewer.empty());
      EXPECT_TRUE(viewer == ours) << "the render differs from " << stem;
    }
  }
}

// Rows of full blocks, each its own colour pair, so that every 16 lines of a picture tell which
// row they show; the last row has no line end.
std::string ColouredRows(int rows) {
  std::string piece;
  for (int r = 1; r <= rows; ++r) {
    piece += "\x1b[0;" + std::to_string(30 + r % 8) + ";" + std::to_string(40 + (r / 8) % 8) + "m";
    piece += std::to_string(r) + std::string(10, '\xB1');
    if (r < rows) piece += "\r\n";
  }
  return piece;
}

std::vector<std::uint8_t> Lines(const pc::Image& image, int first, int count) {
  const std::size_t line = static_cast<std::size_t>(image.width) * 3;
  auto begin = image.rgb.begin() + static_cast<std::ptrdiff_t>(first * line);
  return {begin, begin + static_cast<std::ptrdiff_t>(count * line)};
}

TEST(Render, TheWholeOfATallPieceIsItsFullHeightStitchedFromHistoryAndScreen) {
  const std::vector<std::uint8_t> tall = Bytes(ColouredRows(142));
  pc::Image whole = qorart::RenderDisplay(tall, {.is_whole = true});
  ASSERT_EQ(whole.width, 720);
  ASSERT_EQ(whole.height, 142 * 16);
  // Its top is the first screenful as it was drawn, before anything scrolled...
  pc::Image top = qorart::RenderDisplay(Bytes(ColouredRows(25)), {.is_whole = true});
  ASSERT_EQ(top.height, 25 * 16);
  EXPECT_TRUE(Lines(whole, 0, 400) == Lines(top, 0, 400));
  // ... and its foot the screen at the prompt but for the prompt's row.
  pc::Image prompt = qorart::RenderDisplay(tall, {});
  EXPECT_TRUE(Lines(whole, (142 - 25) * 16, 24 * 16) == Lines(prompt, 0, 24 * 16));
  // In 50 rows the blocks are 8 lines high.
  pc::Image fifty = qorart::RenderDisplay(tall, {.is_fifty_lines = true, .is_whole = true});
  EXPECT_EQ(fifty.height, 142 * 8);
  // A short piece is as tall as its rows.
  EXPECT_EQ(qorart::RenderDisplay(Bytes(ColouredRows(3)), {.is_whole = true}).height, 3 * 16);

  // The command writes it so.
  ViewerRun run;
  run.WriteFile("TALL.ANS", ColouredRows(142));
  QorartResult r = RunQorart(run.directory(), {"render", "--whole", "TALL.ANS"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string png = qor_test::ReadFile(run.directory() / "TALL.ANS.png");
  ASSERT_GE(png.size(), 24u);
  auto be32 = [&](std::size_t at) {
    return (static_cast<std::uint8_t>(png[at]) << 24) |
           (static_cast<std::uint8_t>(png[at + 1]) << 16) |
           (static_cast<std::uint8_t>(png[at + 2]) << 8) | static_cast<std::uint8_t>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 720);
  EXPECT_EQ(be32(20), 142 * 16);
}

TEST(Render, BareLineFeedsAreAStaircaseWithAWarningOrAsMeantWhenAsked) {
  ViewerRun run;
  run.WriteFile("LF.ANS", "one\ntwo\nthree\n");
  run.WriteFile("CRLF.ANS", "one\r\ntwo\r\nthree\r\n");
  QorartResult plain = RunQorart(run.directory(), {"render", "-o", "plain", "LF.ANS", "CRLF.ANS"});
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_TRUE(Contains(plain.err, "warning: 'LF.ANS': 3 lines end with a bare LF")) << plain.err;
  EXPECT_FALSE(Contains(plain.err, "CRLF.ANS"));
  EXPECT_FALSE(qor_test::ReadFile(run.directory() / "plain" / "LF.ANS.png") ==
               qor_test::ReadFile(run.directory() / "plain" / "CRLF.ANS.png"));

  QorartResult meant =
      RunQorart(run.directory(), {"render", "--lf-as-crlf", "-o", "meant", "LF.ANS"});
  EXPECT_EQ(meant.exit_code, 0);
  EXPECT_EQ(meant.err, "");
  EXPECT_TRUE(qor_test::ReadFile(run.directory() / "meant" / "LF.ANS.png") ==
              qor_test::ReadFile(run.directory() / "plain" / "CRLF.ANS.png"));
}

TEST(Render, ABadFileIsAMessageAndTheRestOfTheBatchIsDone) {
  ViewerRun run;
  run.WriteFile("A.ANS", "a\r\n");
  run.WriteFile("B.ANS", "b\r\n");
  fs::create_directory(run.directory() / "DIR.ANS");
  QorartResult r = RunQorart(run.directory(),
                             {"render", "A.ANS", "MISSING.ANS", "DIR.ANS", "B.ANS", "-o", "out"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(Contains(r.err, "cannot read 'MISSING.ANS': No such file or directory")) << r.err;
  EXPECT_TRUE(Contains(r.err, "'DIR.ANS' is a directory")) << r.err;
  EXPECT_TRUE(fs::exists(run.directory() / "out" / "A.ANS.png"));
  EXPECT_TRUE(fs::exists(run.directory() / "out" / "B.ANS.png"));
  // Piped, there is no progress bar.
  EXPECT_FALSE(Contains(r.err, "\r"));
}

TEST(Render, AProgressBarOnlyOnATerminal) {
  if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "script (util-linux) is not installed";
  ViewerRun run;
  run.WriteFile("A.ANS", "a\r\n");
  run.WriteFile("B.ANS", "b\r\n");
  // script gives qorart a terminal of its own and copies what it shows to standard output.
  QorartResult on_tty = RunProgram(
      run.directory(), {"/usr/bin/script", "-qec",
                        std::string(QORART_BINARY) + " render -o tty A.ANS B.ANS", "/dev/null"});
  EXPECT_EQ(on_tty.exit_code, 0) << on_tty.err;
  EXPECT_TRUE(Contains(on_tty.out, "\r[" + std::string(40, '#') + "] 2/2")) << on_tty.out;
  // The bar is wiped at the end.
  EXPECT_TRUE(on_tty.out.ends_with("\r\x1b[K")) << on_tty.out;
  EXPECT_TRUE(fs::exists(run.directory() / "tty" / "B.ANS.png"));
}

TEST(Render, CommandLinesThatCannotBeUsed) {
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"render"}, "render: name at least one file"},
      {{"render", "--rows", "30", "A.ANS"}, "render: --rows is 25 or 50, not '30'"},
      {{"render", "A.ANS", "--rows"}, "render: --rows needs 25 or 50"},
      {{"render", "A.ANS", "-o"}, "render: -o needs a directory"},
      {{"render", "--size", "A.ANS"}, "render: unknown option '--size'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    QorartResult r = RunQorart(fs::temp_directory_path(), c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(Contains(r.err, c.said)) << r.err;
  }
}

}  // namespace
}  // namespace qorart_test
