// qorart render against the real viewer: every piece of the demo pack dot for dot as the capture
// took it at the prompt, in 25 and 50 rows; the whole of a tall piece, of one taller than the
// viewer's history and of pieces that clear the screen; the pictures read by another program;
// bare line feeds; a batch with bad files in it; the progress bar only on a terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/frame.h"
#include "qorart/catalogue/sauce.h"
#include "tests/qorart/qorart_run.h"
#include "tests/qorview/viewer_run.h"
#include "tests/support/png_lines.h"

namespace qorart_test {
namespace {

namespace fs = std::filesystem;
using qorview_test::ViewerRun;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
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

TEST(Render, TheDemoPackIsTheViewersPromptDotForDotInBothLineCounts) {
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
      const pc::Image viewer = qor_test::ReadPng(run.directory() / "capture" / stem);
      const fs::path ours = run.directory() / "png" / (entries[n] + ".png");
      ASSERT_EQ(viewer.width, 720);
      EXPECT_TRUE(qor_test::ReadPng(ours) == viewer) << "the render differs from " << stem;
      // Sixteen colours are four bits a dot.
      qor_test::PngLines file(ours);
      EXPECT_TRUE(file.is_palette());
      EXPECT_EQ(file.bit_depth(), 4);
    }
  }
}

// Every piece of the demo pack ends with a SAUCE record of its own catalogue entry, after the
// Ctrl-Z where the viewer stops: the viewer shows the piece as it shows it cut at that Ctrl-Z.
TEST(DemoPack, EachPieceHasTheRecordOfItsEntryAndShowsAsWithoutIt) {
  std::istringstream lines(qor_test::ReadFile(fs::path(QOR_DEMO_DIR) / "CONFIG.DAT"));
  int pieces = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    auto column = [&](std::size_t from, std::size_t to) {
      std::string text = line.substr(std::min(from, line.size()), to - from);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      return text;
    };
    const std::string name = column(0, 13), description = column(18, 59), artist = column(59, 80);
    SCOPED_TRACE(name);
    ++pieces;
    const std::string bytes = qor_test::ReadFile(fs::path(QOR_DEMO_DIR) / name);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto record = qorart::ReadSauce({data, bytes.size()});
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->title, description);
    EXPECT_EQ(record->author, artist);
    EXPECT_EQ(record->group, "QOR");
    EXPECT_EQ(record->date.size(), 8u);
    EXPECT_EQ(record->TypeName(), "Character/ANSi");
    EXPECT_EQ(record->type_info[0], 80);
    const std::size_t end_of_text = bytes.find('\x1a');
    ASSERT_NE(end_of_text, std::string::npos);
    EXPECT_LE(end_of_text, record->art_bytes);

    ViewerRun run;
    run.WriteFile("WHOLE.ANS", bytes);
    run.WriteFile("CUT.ANS", bytes.substr(0, end_of_text));
    run.WriteFile("CONFIG.DAT", "WHOLE.ANS\r\nCUT.ANS\r\n\r\n");
    ASSERT_EQ(run.Run("{Enter} {Down}{Enter} {Esc}"), 0) << run.errors;
    // The key reads: the menu, the prompt after WHOLE, the menu, the Down's two, the prompt.
    ASSERT_GE(run.snaps.size(), 6u);
    EXPECT_TRUE(run.snaps[1] == run.snaps[5]) << "the record changed the display";
    EXPECT_FALSE(run.snaps[1] == run.snaps[4]) << "the display is the menu";
  }
  EXPECT_EQ(pieces, 6);
}

// A row of full blocks in a colour pair of its own, so that every 16 lines of a picture tell
// which row they show; the colours are set afresh in each, so a row looks the same anywhere.
std::string ColouredRow(int r) {
  return "\x1b[0;" + std::to_string(30 + r % 8) + ";" + std::to_string(40 + (r / 8) % 8) + "m" +
         std::to_string(r) + std::string(10, '\xB1');
}
// Rows `first` to `last`; the last has no line end.
std::string ColouredRows(int first, int last) {
  std::string piece;
  for (int r = first; r <= last; ++r) {
    piece += ColouredRow(r);
    if (r < last) piece += "\r\n";
  }
  return piece;
}
std::string ColouredRows(int rows) {
  return ColouredRows(1, rows);
}

std::vector<std::uint8_t> Lines(const pc::Image& image, int first, int count) {
  const std::size_t line = static_cast<std::size_t>(image.width) * 3;
  auto begin = image.rgb.begin() + static_cast<std::ptrdiff_t>(first * line);
  return {begin, begin + static_cast<std::ptrdiff_t>(count * line)};
}

// The picture qorart renders of `piece` with the options `extra`, read back.
pc::Image Rendered(ViewerRun& run, const std::string& piece, std::vector<std::string> extra) {
  static int number = 0;
  const std::string name = "P" + std::to_string(++number) + ".ANS";
  run.WriteFile(name, piece);
  std::vector<std::string> args = {"render"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back(name);
  QorartResult r = RunQorart(run.directory(), args);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return qor_test::ReadPng(run.directory() / (name + ".png"));
}

TEST(Render, TheWholeOfATallPieceIsItsFullHeightStitchedFromHistoryAndScreen) {
  ViewerRun run;
  const pc::Image whole = Rendered(run, ColouredRows(142), {"--whole"});
  ASSERT_EQ(whole.width, 720);
  ASSERT_EQ(whole.height, 142 * 16);
  // Its top is the first screenful as it was drawn, before anything scrolled...
  const pc::Image top = Rendered(run, ColouredRows(25), {"--whole"});
  ASSERT_EQ(top.height, 25 * 16);
  EXPECT_TRUE(Lines(whole, 0, 400) == Lines(top, 0, 400));
  // ... and its foot the screen at the prompt but for the prompt's row.
  const pc::Image prompt = Rendered(run, ColouredRows(142), {});
  ASSERT_EQ(prompt.height, 400);
  EXPECT_TRUE(Lines(whole, (142 - 25) * 16, 24 * 16) == Lines(prompt, 0, 24 * 16));
  // In 50 rows the blocks are 8 lines high.
  EXPECT_EQ(Rendered(run, ColouredRows(142), {"--rows", "50", "--whole"}).height, 142 * 8);
  // A short piece is as tall as its rows, and one that draws nothing is one empty row.
  EXPECT_EQ(Rendered(run, ColouredRows(3), {"--whole"}).height, 3 * 16);
  const pc::Image nothing = Rendered(run, "\r\n\r\n", {"--whole"});
  ASSERT_EQ(nothing.height, 16);
  EXPECT_TRUE(nothing.rgb == std::vector<std::uint8_t>(nothing.rgb.size(), 0));
}

TEST(Render, TheWholeOfAPieceTallerThanTheHistoryHasEveryRowInItsPlace) {
  // More rows than the viewer keeps to look back on, in 50 rows to keep the picture small.
  constexpr int kRows = 20'100;
  ViewerRun run;
  run.WriteFile("TALL.ANS", ColouredRows(kRows));
  QorartResult r = RunQorart(run.directory(), {"render", "--rows", "50", "--whole", "TALL.ANS"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  qor_test::PngLines tall(run.directory() / "TALL.ANS.png");
  ASSERT_TRUE(tall.ok());
  ASSERT_EQ(tall.height(), static_cast<std::uint32_t>(kRows * 8));
  int at = 1;  // the row the next line of the picture is in
  for (int row : {1, 2, 77, 10'000, kRows - 1, kRows}) {
    SCOPED_TRACE(row);
    // The row as the same rows before it leave it: a line feed on the last row scrolls in a
    // blank row in the colours of the row above.
    const int first = std::max(1, row - 60);
    const pc::Image few = Rendered(run, ColouredRows(first, row), {"--rows", "50", "--whole"});
    ASSERT_EQ(few.height, (row - first + 1) * 8);
    ASSERT_TRUE(tall.Skip(static_cast<std::uint32_t>(row - at) * 8));
    for (int line = 0; line < 8; ++line)
      ASSERT_TRUE(tall.Next() == Lines(few, few.height - 8 + line, 1)) << "line " << line;
    at = row + 1;
  }
}

TEST(Render, TheWholeOfAPieceThatClearsTheScreenKeepsWhatItDrewBeforeEachClear) {
  // A clear in plain colours, so that the screen after it is black.
  const std::string clear = "\x1b[0m\x1b[2J";
  struct Case {
    const char* what;
    std::string piece;
    // The pieces whose whole pictures, one below the other, it is.
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases = {
      {"a clear first", clear + ColouredRows(1, 5), {ColouredRows(1, 5)}},
      {"a clear in the middle",
       ColouredRows(1, 3) + clear + ColouredRows(4, 5),
       {ColouredRows(1, 3), ColouredRows(4, 5)}},
      {"empty rows before a clear",
       ColouredRows(1, 3) + "\x1b[0m\r\n\r\n\r\n" + clear + ColouredRows(4, 5),
       {ColouredRows(1, 3), ColouredRows(4, 5)}},
      {"a mode set in the middle",
       ColouredRows(1, 2) + "\x1b[=3h" + ColouredRows(3, 5),
       {ColouredRows(1, 2), ColouredRows(3, 5)}},
      {"a clear after rows scrolled off",
       ColouredRows(1, 30) + clear + ColouredRows(31, 32),
       {ColouredRows(1, 30), ColouredRows(31, 32)}},
      {"a clear last", ColouredRows(1, 5) + clear, {ColouredRows(1, 5)}},
  };
  ViewerRun run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const pc::Image whole = Rendered(run, c.piece, {"--whole"});
    pc::Image expected;
    for (const std::string& part : c.parts) {
      const pc::Image picture = Rendered(run, part, {"--whole"});
      expected.width = picture.width;
      expected.height += picture.height;
      expected.rgb.insert(expected.rgb.end(), picture.rgb.begin(), picture.rgb.end());
    }
    ASSERT_GT(expected.height, 0);
    EXPECT_EQ(whole.height, expected.height);
    EXPECT_TRUE(whole == expected);
  }
}

TEST(Render, OtherProgramsReadThePictures) {
  const fs::path python = "/usr/bin/python3";
  if (!fs::exists(python)) GTEST_SKIP() << "python3 is not installed";
  ViewerRun run;
  run.WriteFile("P.ANS", ColouredRows(60));
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--rows", "50"}, {"--whole"}}) {
    SCOPED_TRACE(options.front());
    std::vector<std::string> args = {"render", "-o", "out"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("P.ANS");
    ASSERT_EQ(RunQorart(run.directory(), args).exit_code, 0);
    const fs::path png = run.directory() / "out" / "P.ANS.png";
    // Pillow's RGB dots, written out beside it.
    QorartResult pillow =
        RunProgram(run.directory(),
                   {python.string(), "-c",
                    "import sys\ntry:\n from PIL import Image\nexcept ImportError:\n sys.exit(77)\n"
                    "im = Image.open(sys.argv[1]); im.load()\n"
                    "open(sys.argv[2], 'wb').write(im.convert('RGB').tobytes())\n",
                    png.string(), "pillow.rgb"});
    if (pillow.exit_code == 77) GTEST_SKIP() << "Pillow is not installed";
    ASSERT_EQ(pillow.exit_code, 0) << pillow.err;
    const std::string theirs = qor_test::ReadFile(run.directory() / "pillow.rgb");
    const pc::Image ours = qor_test::ReadPng(png);
    ASSERT_GT(ours.height, 0);
    EXPECT_TRUE(theirs == std::string(ours.rgb.begin(), ours.rgb.end()));
  }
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

TEST(Render, AsMeantIsTheViewerOnAPcWithTheSettingsAndTheLineEndsMended) {
  // Pieces DOS shows otherwise: iCE colours asked for by SAUCE, rows scrolled in on blue, bare
  // LF line ends. As meant, each is what the viewer shows on a PC set to show it so.
  struct Case {
    const char* name;
    std::vector<std::string> environment;
  };
  const Case cases[] = {
      {"ICE.ANS", {"QOR_ICE=sauce"}},
      {"BARS.ANS", {"QOR_SCROLL_FILL=black"}},
  };
  const fs::path fixtures = fs::path(QOR_SOURCE_DIR) / "tests" / "qorart" / "as_meant";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerRun run;
    fs::copy_file(fixtures / c.name, run.directory() / c.name);
    run.WriteFile("CONFIG.DAT", qorview_test::DosLines({c.name, ""}));
    QorartResult as_dos = RunQorart(run.directory(), {"render", "-o", "dos", c.name});
    QorartResult as_meant =
        RunQorart(run.directory(), {"render", "--as-meant", "-o", "meant", c.name});
    ASSERT_EQ(as_dos.exit_code, 0) << as_dos.err;
    ASSERT_EQ(as_meant.exit_code, 0) << as_meant.err;
    run.environment = c.environment;
    ASSERT_EQ(run.Run("{Enter} {Esc}"), 0) << run.errors;
    const pc::Image viewer = qor_test::ReadPng(run.directory() / "capture" / "0002.png");
    ASSERT_EQ(viewer.width, 720);
    const pc::Image meant =
        qor_test::ReadPng(run.directory() / "meant" / (std::string(c.name) + ".png"));
    EXPECT_TRUE(meant == viewer);
    EXPECT_FALSE(qor_test::ReadPng(run.directory() / "dos" / (std::string(c.name) + ".png")) ==
                 meant);
  }
  ViewerRun run;
  run.WriteFile("LF.ANS", "one\ntwo\nthree\n");
  run.WriteFile("CRLF.ANS", "one\r\ntwo\r\nthree\r\n");
  QorartResult meant = RunQorart(run.directory(), {"render", "--as-meant", "LF.ANS", "CRLF.ANS"});
  EXPECT_EQ(meant.exit_code, 0);
  EXPECT_EQ(meant.err, "");
  EXPECT_TRUE(qor_test::ReadFile(run.directory() / "LF.ANS.png") ==
              qor_test::ReadFile(run.directory() / "CRLF.ANS.png"));
}

TEST(Render, ScaleRepeatsEachDotAndTheDosAspectIsTheWindowsFourByThree) {
  ViewerRun run;
  // Blue rows above yellow ones, each a flat colour across the screen.
  const std::string piece =
      "\x1b[44m" + std::string(80 * 10, ' ') + "\x1b[43m" + std::string(80 * 5, ' ');
  const pc::Image native = Rendered(run, piece, {});
  ASSERT_EQ(native.width, 720);
  struct Case {
    std::vector<std::string> options;
    int width, height;
  };
  const Case cases[] = {
      {{"--scale", "2"}, 1440, 800},
      {{"--scale", "3", "--aspect", "square"}, 2160, 1200},
      {{"--aspect", "dos"}, 720, 540},
      {{"--aspect", "dos", "--scale", "2"}, 1440, 1080},
      // The whole piece, 15 rows: 240 lines, 324 at 4:3.
      {{"--whole", "--aspect", "dos"}, 720, 324},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    const pc::Image shaped = Rendered(run, piece, c.options);
    ASSERT_EQ(shaped.width, c.width);
    ASSERT_EQ(shaped.height, c.height);
    const bool is_dos = std::find(c.options.begin(), c.options.end(), "dos") != c.options.end();
    const bool is_whole = c.options[0] == "--whole";
    if (!is_dos) {
      // Every dot of the native picture, n x n times.
      const int n = c.width / 720;
      for (int y = 0; y < c.height; y += 7)
        for (int x = 0; x < c.width; x += 5)
          for (int k = 0; k < 3; ++k)
            ASSERT_EQ(shaped.rgb[(static_cast<std::size_t>(y) * c.width + x) * 3 + k],
                      native.rgb[(static_cast<std::size_t>(y / n) * 720 + x / n) * 3 + k])
                << x << "," << y;
      continue;
    }
    // 4:3: the flat rows keep their colours; the edge between rows 10 and 11 at 160 lines of the
    // screen is at 216 of 540 (times the scale).
    const double stretch = static_cast<double>(c.height) / (is_whole ? 240 : 400);
    auto colour = [&](int y) {
      const std::size_t at = (static_cast<std::size_t>(y) * c.width + c.width / 2) * 3;
      return std::vector<std::uint8_t>(shaped.rgb.begin() + static_cast<std::ptrdiff_t>(at),
                                       shaped.rgb.begin() + static_cast<std::ptrdiff_t>(at) + 3);
    };
    const std::vector<std::uint8_t> blue = {0, 0, 170}, brown = {170, 85, 0};
    EXPECT_EQ(colour(static_cast<int>(80 * stretch)), blue);
    EXPECT_EQ(colour(static_cast<int>(200 * stretch)), brown);
  }
  EXPECT_EQ(RunQorart(run.directory(), {"render", "--scale", "9", "P1.ANS"}).exit_code, 2);
  EXPECT_EQ(RunQorart(run.directory(), {"render", "--scale", "1.5", "P1.ANS"}).exit_code, 2);
  EXPECT_EQ(RunQorart(run.directory(), {"render", "--aspect", "wide", "P1.ANS"}).exit_code, 2);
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
