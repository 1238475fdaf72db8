// The form pages on a headless PC whose host watches the screen and the DAC: where each label,
// answer and heading is drawn, what the screen holds besides them, and which palette each field
// fades out to.

#include "qorgen/flow/pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/key_script.h"
#include "pc/machine.h"
#include "qorgen/flow/answer_store.h"
#include "qorgen/font/glyph_font.h"
#include "qorgen/services/services.h"
#include "qorgen/vga/palette.h"
#include "tests/support/recording_host.h"

namespace {

using Frame = std::vector<std::uint8_t>;
using Colours = std::array<pc::Rgb6, 256>;

// The recording host, keeping also the screen at every key read and timed wait, and the DAC at
// every palette write (as it stands before the write) and at the end.
class WatchingHost : public qor_test::RecordingHost {
 public:
  using qor_test::RecordingHost::RecordingHost;

  struct Event {
    enum Kind { kKeyRead, kWait, kDac } kind;
    Frame frame;    // kKeyRead, kWait
    Colours dac{};  // kDac
  };
  std::vector<Event> events;

  void Trace(std::string_view event) override {
    if (event == "dac")
      events.push_back({Event::kDac, {}, machine_->ViewAfterOutput().vga().dac().entries()});
    qor_test::RecordingHost::Trace(event);
  }
  void Snapshot(pc::SnapshotReason reason) override {
    auto screen = machine_->ViewAfterOutput().vga().frame_buffer();
    if (reason == pc::SnapshotReason::kKeyRead || reason == pc::SnapshotReason::kWait) {
      events.push_back({reason == pc::SnapshotReason::kWait ? Event::kWait : Event::kKeyRead,
                        Frame(screen.begin(), screen.begin() + 64000),
                        {}});
    }
    qor_test::RecordingHost::Snapshot(reason);
  }
};

Colours ToColours(const Palette& palette) {
  Colours c;
  for (int i = 0; i < 256; ++i) {
    c[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
  }
  return c;
}

// Entry 0 is never faded; the rest decide.
bool SameColours(const Colours& a, const Colours& b) {
  return std::equal(a.begin() + 1, a.end(), b.begin() + 1);
}

enum Fade { kToMasked, kToBlack };

// A field of a page's table: label at (1, y), editor at editor_x, its fade-out; or a heading
// (editor_x 0) at (x = y, 100).
struct Step {
  int y;
  int editor_x;
  Fade fade;
};
constexpr Step Heading(int x) {
  return {x, 0, kToBlack};
}

struct PageCase {
  const char* name;
  void (*page)();
  std::vector<Step> steps;
  int first_slot;
};

const PageCase kPages[] = {
    {"Personal",
     &PersonalPage,
     {Heading(70),
      {1, 100, kToMasked},
      {20, 100, kToMasked},
      {40, 100, kToMasked},
      {60, 100, kToMasked},
      {80, 100, kToMasked},
      {100, 100, kToMasked},
      {120, 110, kToMasked},
      {140, 110, kToMasked},
      {160, 100, kToMasked},
      Heading(110),
      {1, 100, kToMasked},
      {20, 100, kToMasked},
      {40, 100, kToMasked},
      Heading(80),
      {1, 100, kToMasked},
      {20, 100, kToMasked},
      {40, 100, kToMasked}},
     1},
    {"Ansi",
     &AnsiPage,
     {Heading(85),
      {1, 140, kToMasked},
      {20, 100, kToMasked},
      {40, 150, kToMasked},
      {60, 100, kToMasked},
      {80, 100, kToMasked}},
     16},
    {"Vga",
     &VgaPage,
     {Heading(88),
      {1, 130, kToBlack},
      {20, 100, kToBlack},
      {40, 150, kToBlack},
      {60, 100, kToMasked},
      {80, 100, kToMasked}},
     16},
    {"Music",
     &MusicPage,
     {Heading(80),
      {1, 100, kToBlack},
      {20, 170, kToBlack},
      {40, 130, kToBlack},
      {60, 160, kToBlack},
      {80, 100, kToMasked},
      {100, 100, kToMasked},
      {120, 100, kToMasked}},
     16},
    {"Coding",
     &CodingPage,
     {Heading(75),
      {1, 130, kToBlack},
      {20, 100, kToBlack},
      {40, 120, kToBlack},
      {60, 160, kToBlack},
      {80, 100, kToMasked},
      {100, 100, kToMasked}},
     16},
};

std::uint8_t At(const Frame& f, int x, int y) {
  return f[static_cast<std::size_t>(y) * 320 + x];
}

// Whether every pixel outside rows top to top + 8 is 0.
bool BlankOutsideBand(const Frame& f, int top) {
  for (int y = 0; y < 200; ++y) {
    if (y >= top && y <= top + 8) continue;
    for (int x = 0; x < 320; ++x) {
      if (At(f, x, y) != 0) return false;
    }
  }
  return true;
}

bool ColumnHasInk(const Frame& f, int x, int top) {
  for (int y = top; y <= top + 8; ++y) {
    if (At(f, x, y) != 0) return true;
  }
  return false;
}

class Pages : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    host_ = std::make_unique<WatchingHost>(script);
    ASSERT_FALSE(HasFailure()) << "the key script does not parse";
    machine_ = std::make_unique<pc::Pc>(*host_, "qorgen");
    AttachServices(*machine_);
    SelectStatusPort();
    SetVideoMode(0x13);
    CaptureFont();
    BuildPunctuationGlyphs();
    // The palettes as the start-up leaves them, the screen black as the menu leaves it.
    BlackPalette.fill(0);
    FullPalette = PicturePalette;
    MaskedPalette = PicturePalette;
    std::fill(MaskedPalette.begin() + 3 * 60, MaskedPalette.begin() + 3 * 81, 0);
    WriteDac(BlackPalette);
    for (auto& slot : AnswerStore) slot.fill(0);
  }

  std::unique_ptr<WatchingHost> host_;
  std::unique_ptr<pc::Pc> machine_;
};

TEST_F(Pages, LabelsAnswersHeadingsAndFadeOutsAsTheTablesSay) {
  for (const PageCase& page : kPages) {
    SCOPED_TRACE(page.name);
    std::string keys;
    int fields = 0;
    for (const Step& s : page.steps) {
      if (s.editor_x != 0) {
        keys += "a{Enter}";
        ++fields;
      }
    }
    Start(keys);
    page.page();
    const auto& events = host_->events;
    const Colours masked = ToColours(MaskedPalette);
    const Colours black = ToColours(BlackPalette);

    std::size_t e = 0;
    int field = 0;
    for (const Step& s : page.steps) {
      if (s.editor_x == 0) {
        // The heading at its wait: alone on the screen, its first glyph from column x + 1.
        while (e < events.size() && events[e].kind != WatchingHost::Event::kWait) ++e;
        ASSERT_LT(e, events.size());
        const Frame& f = events[e].frame;
        EXPECT_TRUE(BlankOutsideBand(f, 101));
        EXPECT_FALSE(ColumnHasInk(f, s.y, 101)) << "heading x " << s.y;
        EXPECT_TRUE(ColumnHasInk(f, s.y + 1, 101)) << "heading x " << s.y;
        ++e;
        continue;
      }
      SCOPED_TRACE("field at y " + std::to_string(s.y));
      // Second key read of the field: its Enter, with the label and the typed A on the screen.
      int reads = 0;
      while (e < events.size() &&
             !(events[e].kind == WatchingHost::Event::kKeyRead && ++reads == 2)) {
        ++e;
      }
      ASSERT_LT(e, events.size());
      const Frame& f = events[e].frame;
      const int top = s.y + 1;
      EXPECT_TRUE(BlankOutsideBand(f, top));
      EXPECT_FALSE(ColumnHasInk(f, 1, top));
      EXPECT_TRUE(ColumnHasInk(f, 2, top));  // the label from column 2
      EXPECT_FALSE(ColumnHasInk(f, s.editor_x + 1, top));
      for (int i = 0; i < 6; ++i) {  // A's top row from column editor x + 2
        EXPECT_EQ(At(f, s.editor_x + 2 + i, top), (i == 0 || i == 5) ? 0 : 79) << i;
      }
      for (int x = s.editor_x + 8; x < 320; ++x) EXPECT_FALSE(ColumnHasInk(f, x, top)) << x;
      EXPECT_EQ(AnswerStore[page.first_slot + field][2], 1);

      // The fade-out: the first of the two palettes the DAC then reaches.
      std::optional<Fade> reached;
      for (std::size_t k = e + 1; k < events.size() && !reached; ++k) {
        if (events[k].kind != WatchingHost::Event::kDac) continue;
        if (SameColours(events[k].dac, masked)) reached = kToMasked;
        if (SameColours(events[k].dac, black)) reached = kToBlack;
      }
      if (!reached) {
        const Colours& now = machine_->ViewAfterOutput().vga().dac().entries();
        if (SameColours(now, masked)) reached = kToMasked;
        if (SameColours(now, black)) reached = kToBlack;
      }
      ASSERT_TRUE(reached);
      EXPECT_EQ(*reached, s.fade);
      ++e;
      ++field;
    }
    EXPECT_EQ(field, fields);
    // Every band is wiped when the page ends.
    const std::uint8_t* screen = FrameBuffer();
    EXPECT_TRUE(std::all_of(screen, screen + 64000, [](std::uint8_t p) { return p == 0; }));
  }
}

// Heading flashes wait 200 ms at full colour, then go black.
TEST_F(Pages, HeadingFlashesAtFullColour) {
  Start("{Enter}{Enter}{Enter}{Enter}{Enter}");
  AnsiPage();
  const auto& events = host_->events;
  auto wait = std::find_if(events.begin(), events.end(),
                           [](const auto& ev) { return ev.kind == WatchingHost::Event::kWait; });
  ASSERT_NE(wait, events.end());
  // The DAC just before the wait's next palette write is the full palette.
  auto next = std::find_if(wait, events.end(),
                           [](const auto& ev) { return ev.kind == WatchingHost::Event::kDac; });
  ASSERT_NE(next, events.end());
  EXPECT_TRUE(SameColours(next->dac, ToColours(FullPalette)));
}

TEST_F(Pages, NotesStopAtTheFirstBlankLine) {
  Start("one{Enter}two{Enter}{Enter}");
  for (int s = 25; s <= 31; ++s) AnswerStore[s].fill(0x55);  // shows which slots are copied
  NotesPage();
  EXPECT_EQ(AnswerStore[25][2], 15);  // O
  EXPECT_EQ(AnswerStore[26][2], 20);  // T
  EXPECT_EQ(AnswerStore[27][2], 0);   // the blank line itself is stored
  EXPECT_EQ(AnswerStore[27][1], 0);
  EXPECT_EQ(AnswerStore[28][2], 0x55);  // and nothing after it
  // The heading, the hint and the note lines stay on the screen, the text colours showing.
  const std::uint8_t* screen = FrameBuffer();
  auto ink = [&](int top) {
    return std::any_of(screen + top * 320, screen + (top + 9) * 320,
                       [](std::uint8_t p) { return p; });
  };
  EXPECT_TRUE(ink(2));    // "Notes to qor staff" at y = 1
  EXPECT_TRUE(ink(21));   // note 1 at y = 20
  EXPECT_TRUE(ink(31));   // note 2 at y = 30
  EXPECT_FALSE(ink(41));  // the blank third line
  EXPECT_TRUE(ink(161));  // the hint at y = 160
  EXPECT_TRUE(
      SameColours(machine_->ViewAfterOutput().vga().dac().entries(), ToColours(FullPalette)));
}

TEST_F(Pages, SevenNoteLinesEndThePage) {
  Start("1{Enter}2{Enter}3{Enter}4{Enter}5{Enter}6{Enter}7{Enter}");
  NotesPage();  // returns without an eighth key
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(AnswerStore[24 + n][2], 26 + n) << n;
}

}  // namespace
