// qorart render --animate: the GIF's frames and delays against the virtual clock of the paced
// display, the blink phases at the VGA's rate, only changed rectangles, and the last frame the
// viewer's prompt as the still picture shows it.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "pc/frame.h"
#include "tests/qorart/qorart_run.h"
#include "tests/support/files.h"
#include "tests/support/png_lines.h"
#include "tests/support/scratch.h"

namespace qorart_test {
namespace {

namespace fs = std::filesystem;

struct Animation {
  int width = 0, height = 0;
  std::vector<int> delays_cs;
  std::vector<std::array<int, 4>> rectangles;  // left, top, width, height
  pc::Image last;                              // every frame drawn over the one before
};

Animation ReadGif(const fs::path& path) {
  Animation a;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
    ADD_FAILURE() << "cannot read " << path;
    if (gif != nullptr) DGifCloseFile(gif, &error);
    return a;
  }
  a.width = gif->SWidth;
  a.height = gif->SHeight;
  a.last = {a.width, a.height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(a.width) * a.height * 3)};
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& frame = gif->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif, i, &control);
    a.delays_cs.push_back(control.DelayTime);
    const GifImageDesc& d = frame.ImageDesc;
    a.rectangles.push_back({d.Left, d.Top, d.Width, d.Height});
    const ColorMapObject* colours = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const GifColorType c = colours->Colors[frame.RasterBits[y * d.Width + x]];
        const std::size_t at = (static_cast<std::size_t>(d.Top + y) * a.width + d.Left + x) * 3;
        a.last.rgb[at] = c.Red;
        a.last.rgb[at + 1] = c.Green;
        a.last.rgb[at + 2] = c.Blue;
      }
  }
  DGifCloseFile(gif, &error);
  return a;
}

int Sum(const std::vector<int>& v) {
  return std::accumulate(v.begin(), v.end(), 0);
}

TEST(Animation, FramesFollowTheVirtualClockOfThePacedDisplay) {
  qor_test::ScratchDirectory scratch("qorart-animate");
  // 960 characters: 1 s at 9600 bit/s, 1/3 s at 28800; a new stretch of them every 2/100 s.
  qor_test::WriteFile(scratch.path() / "LINE.ANS", std::string(960, '#'));
  struct Case {
    std::vector<std::string> speed;
    int display_cs;
  };
  const Case cases[] = {{{}, 100}, {{"--baud", "9600"}, 100}, {{"--baud", "28800"}, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display_cs);
    std::vector<std::string> args = {"render", "--animate", "-o", "gif"};
    args.insert(args.end(), c.speed.begin(), c.speed.end());
    args.push_back("LINE.ANS");
    const QorartResult r = RunQorart(scratch.path(), args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Animation a = ReadGif(scratch.path() / "gif" / "LINE.ANS.gif");
    ASSERT_EQ(a.width, 720);
    ASSERT_EQ(a.height, 400);
    // Every frame but the last 2/100 s; together the display's time, to the hundredth, and the
    // prompt's frame after it.
    ASSERT_GE(a.delays_cs.size(), static_cast<std::size_t>(c.display_cs / 2));
    for (std::size_t i = 0; i + 1 < a.delays_cs.size(); ++i) EXPECT_EQ(a.delays_cs[i], 2) << i;
    EXPECT_GE(Sum(a.delays_cs), c.display_cs);
    EXPECT_LE(Sum(a.delays_cs), c.display_cs + 4);
    // After the first, each frame is the few rows that changed, until the prompt's.
    EXPECT_EQ(a.rectangles[0], (std::array<int, 4>{0, 0, 720, 400}));
    for (std::size_t i = 1; i + 1 < a.rectangles.size(); ++i)
      EXPECT_LE(a.rectangles[i][3], 64) << i;
    // The last: the viewer's prompt, as the still picture of it.
    ASSERT_EQ(RunQorart(scratch.path(), {"render", "-o", "png", "LINE.ANS"}).exit_code, 0);
    EXPECT_TRUE(a.last == qor_test::ReadPng(scratch.path() / "png" / "LINE.ANS.png"));
  }
}

TEST(Animation, BlinkingChangesTheFramesAtTheVgasRate) {
  qor_test::ScratchDirectory scratch("qorart-animate");
  // A blinking word, then 2,400 blanks that change nothing seen: 2.5 s at 9600 bit/s, over
  // which only the blink phases (16 retraces each, 0.228 s) change the screen.
  qor_test::WriteFile(scratch.path() / "BLINK.ANS", "\x1b[5mBLINK\x1b[0m" + std::string(2400, ' '));
  const QorartResult r = RunQorart(scratch.path(), {"render", "--animate", "BLINK.ANS"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Animation a = ReadGif(scratch.path() / "BLINK.ANS.gif");
  ASSERT_GE(a.delays_cs.size(), 10u);
  // Past the first few frames (the word arriving), each frame is a phase: 22 or 24 hundredths,
  // 16 retraces of 70.086 a second rounded to the GIF's 2/100 s; the last phase is cut short by
  // the prompt, whose frame ends the animation.
  int phases = 0;
  for (std::size_t i = 3; i + 2 < a.delays_cs.size(); ++i) {
    EXPECT_GE(a.delays_cs[i], 22) << i;
    EXPECT_LE(a.delays_cs[i], 24) << i;
    // Only the word's glyphs, in the first row's five cells.
    EXPECT_LE(a.rectangles[i][1] + a.rectangles[i][3], 16) << i;
    EXPECT_LE(a.rectangles[i][0] + a.rectangles[i][2], 5 * 9) << i;
    ++phases;
  }
  EXPECT_GE(phases, 5);
}

TEST(Animation, OptionsThatDoNotGoWithIt) {
  qor_test::ScratchDirectory scratch("qorart-animate");
  qor_test::WriteFile(scratch.path() / "A.ANS", "a");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"render", "--animate", "--whole", "A.ANS"},
        {"render", "--animate", "--scale", "2", "A.ANS"},
        {"render", "--animate", "--baud", "9601", "A.ANS"},
        {"render", "--baud", "9600", "A.ANS"}}) {
    EXPECT_EQ(RunQorart(scratch.path(), args).exit_code, 2) << testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace qorart_test
