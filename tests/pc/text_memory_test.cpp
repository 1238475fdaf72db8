// Where text rows live: whatever the VGA does to keep a scrolling page's rows out of screen
// memory, every look at it (screen memory whole, the shown page, a copy of the VGA, the rows
// kept in the history) must find what a plain screen memory would hold, one where every scroll
// moves the rows and every cell is found by its offset.
#include "pc/text_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pc/text_history.h"
#include "pc/vga.h"
#include "tests/pc/plain_screen.h"

namespace pc {
namespace {

constexpr std::size_t kMemoryBytes = PlainScreen::kMemoryBytes;

// Where the shown page starts, from the CRTC start address.
std::size_t ShownStart(const Vga& vga) {
  std::size_t start = (std::size_t{vga.crtc().start_address} * 2) % kMemoryBytes;
  return std::min(start, kMemoryBytes - static_cast<std::size_t>(vga.text_rows()) * 160);
}

struct Machine {
  Vga vga;
  TextHistory history;
  PlainScreen plain;
};

using Step = std::function<void(Machine&)>;

// Where the step in a case went wrong, for the failure messages.
std::string Where(std::size_t step) {
  return "after step " + std::to_string(step);
}

void ExpectSameMemory(std::span<const std::uint8_t> got, const PlainScreen& plain,
                      const std::string& where) {
  ASSERT_EQ(got.size(), kMemoryBytes);
  for (std::size_t i = 0; i < kMemoryBytes; ++i) {
    if (got[i] != plain.memory[i]) {
      ADD_FAILURE() << where << ": screen memory differs first at offset " << i << " (cell "
                    << i / 2 % 80 << "," << i / 160 << "): " << int{got[i]} << ", plainly "
                    << int{plain.memory[i]};
      return;
    }
  }
}

void ExpectSameHistory(const Machine& m, const std::string& where) {
  if (!m.plain.has_history) return;
  ASSERT_EQ(m.history.rows(), m.plain.history.size()) << where;
  for (std::size_t i = 0; i < m.history.rows(); ++i) {
    auto row = m.history.Row(i);
    ASSERT_TRUE(std::equal(row.begin(), row.end(), m.plain.history[i].begin()))
        << where << ": history row " << i << " of " << m.history.rows();
  }
}

// The steps a case is made of. Each acts on the VGA and on the plain screen alike.

// Text written into the active page's cells as the console driver writes a run of glyphs.
Step Glyphs(int column, int row, std::string text, std::uint8_t attribute = 0x1E) {
  return [=](Machine& m) mutable {
    const BiosVideoData& b = std::as_const(m.vga).bios();
    std::size_t start = static_cast<std::size_t>(b.active_page & 7) * b.page_size;
    std::size_t page_bytes = static_cast<std::size_t>(b.rows_minus_one + 1) * b.columns * 2;
    bool is_whole =
        b.video_mode != 0x13 && start == b.page_offset && start + page_bytes <= kMemoryBytes;
    std::uint8_t* cells = m.vga.ActivePageCells();
    ASSERT_EQ(cells != nullptr, is_whole);
    if (cells == nullptr) return;
    std::size_t at =
        (static_cast<std::size_t>(row) * b.columns + static_cast<std::size_t>(column)) * 2;
    // The driver writes no further than the end of the row.
    text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(b.columns - column)));
    for (char c : text) {
      cells[at] = m.plain.memory[start + at] = static_cast<std::uint8_t>(c);
      cells[at + 1] = m.plain.memory[start + at + 1] = attribute;
      at += 2;
    }
  };
}

Step ScrollPage(std::uint8_t fill = 0x07) {
  return [=](Machine& m) {
    m.plain.ScrollActivePageUp(std::as_const(m.vga).bios(), fill);
    m.vga.ScrollActivePageUp(fill);
  };
}

// `lines` numbered lines, as text scrolling up the screen: each written on the last row, then
// the page scrolled.
Step Lines(int lines, std::uint8_t fill = 0x07) {
  return [=](Machine& m) {
    static int number = 0;
    for (int i = 0; i < lines; ++i) {
      int last = std::as_const(m.vga).text_rows() - 1;
      ++number;
      Glyphs(0, last, "line " + std::to_string(number), static_cast<std::uint8_t>(number))(m);
      ScrollPage(static_cast<std::uint8_t>(fill + i % 3))(m);
    }
  };
}

Step BiosScroll(int lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
  return [=](Machine& m) {
    m.plain.ScrollUp(std::as_const(m.vga).bios(), lines, attribute, top, left, bottom, right);
    m.vga.ScrollUp(lines, attribute, top, left, bottom, right);
  };
}

Step WriteCharacter(int page, int column, int row, char character, int count) {
  return [=](Machine& m) {
    m.vga.SetCursorPosition(page, column, row);
    m.plain.WriteCharacter(std::as_const(m.vga).bios(), page, static_cast<std::uint8_t>(character),
                           0x4F, count);
    m.vga.WriteCharacter(page, static_cast<std::uint8_t>(character), 0x4F, count);
  };
}

Step Teletype(std::string text) {
  return [=](Machine& m) {
    for (char c : text) {
      m.plain.Teletype(std::as_const(m.vga).bios(), static_cast<std::uint8_t>(c));
      m.vga.Teletype(static_cast<std::uint8_t>(c));
    }
  };
}

Step SetMode(std::uint8_t al) {
  return [=](Machine& m) {
    m.plain.SetMode(al);
    m.vga.SetMode(al);
  };
}

Step SelectPage(int page) {
  return [=](Machine& m) { m.vga.SelectPage(page); };
}

Step FiftyRows() {
  return [](Machine& m) { m.vga.Load8x8Font(); };
}

Step Cursor(int page, int column, int row) {
  return [=](Machine& m) { m.vga.SetCursorPosition(page, column, row); };
}

// The looks. Each compares what it sees with the plain screen.

// Screen memory whole, through a const VGA, as hosts and captures read it.
Step Look() {
  return [](Machine& m) {
    const Vga& vga = m.vga;
    ExpectSameMemory(vga.text_memory(), m.plain, "a look");
    ExpectSameHistory(m, "a look");
  };
}

// The shown page, through a const VGA, as the frame composers read it.
Step LookAtShown() {
  return [](Machine& m) {
    const Vga& vga = m.vga;
    auto shown = vga.visible_text();
    std::size_t start = ShownStart(vga);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(vga.text_rows()) * 160);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      ASSERT_EQ(shown[i], m.plain.memory[start + i]) << "shown page, byte " << i;
    }
  };
}

// Screen memory as a program reads and writes it: a cell changed through it.
Step WriteThroughMemory(std::size_t offset, std::uint8_t value) {
  return [=](Machine& m) {
    auto memory = m.vga.text_memory();
    ExpectSameMemory(memory, m.plain, "a look to write");
    memory[offset] = m.plain.memory[offset] = value;
  };
}

// The shown page to write, as a copy made for looking back is written.
Step WriteThroughShown(std::size_t offset, std::uint8_t value) {
  return [=](Machine& m) {
    auto shown = m.vga.visible_text();
    shown[offset] = m.plain.memory[ShownStart(m.vga) + offset] = value;
  };
}

// A copy of the VGA, as the history view makes: it holds what the original held, and what
// either does after does not reach the other.
Step Copy() {
  return [](Machine& m) {
    Vga copy = m.vga;
    copy.set_history(nullptr);
    ExpectSameMemory(std::as_const(copy).text_memory(), m.plain, "a copy");
    for (int i = 0; i < 30; ++i) copy.ScrollActivePageUp(0x70);
    Vga again(m.vga);
    copy = again;
    ExpectSameMemory(std::as_const(copy).text_memory(), m.plain, "a copy assigned");
  };
}

struct Case {
  const char* what;
  bool has_history;
  std::vector<Step> steps;
};

void RunCase(const Case& c) {
  SCOPED_TRACE(c.what);
  Machine m;
  m.plain.has_history = c.has_history;
  if (c.has_history) m.vga.set_history(&m.history);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE(Where(i));
    c.steps[i](m);
    if (testing::Test::HasFatalFailure()) return;
  }
  Look()(m);
}

TEST(TextMemory, EveryLookFindsWhatAPlainScreenMemoryHolds) {
  const std::vector<Case> cases = {
      {"looks after 1, 10, and around the block's end",
       true,
       {Lines(1), Look(), Lines(9), Look(), Lines(350), Look(), Lines(20), Look(), Lines(10),
        Look(), Lines(1000), Look()}},
      {"the shown page mid-slide, and writing on after the look",
       false,
       {Lines(5), LookAtShown(), Glyphs(3, 12, "after a look"), Lines(2), LookAtShown(),
        Glyphs(0, 24, "again"), Look(), Glyphs(9, 0, "and again"), LookAtShown()}},
      {"a program's write into screen memory mid-slide moves up with the next scroll",
       true,
       {Lines(7), WriteThroughMemory(2 * 80 * 10 + 8, 'Q'), Lines(3), Look(),
        WriteThroughShown(160 * 24, 'Z'), Lines(1), Look()}},
      {"a page switch mid-slide, scrolling the other page, and back",
       true,
       {Lines(12), SelectPage(1), Look(), Lines(30), LookAtShown(), SelectPage(0), Lines(3),
        LookAtShown(), SelectPage(3), Glyphs(0, 0, "page 3"), Look()}},
      {"a mode set mid-slide, clearing and keeping memory",
       true,
       {Lines(40), SetMode(0x83), Look(), Lines(40), SetMode(0x03), Look(), Lines(2), SetMode(0x93),
        Look(), SetMode(0x83), Lines(3), Look()}},
      {"BIOS scrolls of a window, of the whole screen, and blankings mid-slide",
       true,
       {Lines(30), BiosScroll(2, 0x1F, 5, 10, 20, 60), Look(), BiosScroll(3, 0x2F, 0, 0, 24, 79),
        Look(), Lines(4), BiosScroll(0, 0x3F, 3, 0, 3, 79), BiosScroll(0, 0x5F, 8, 40, 8, 79),
        LookAtShown(), Lines(400), BiosScroll(0, 0x07, 0, 0, 24, 79), Look(), Lines(5)}},
      {"fifty rows, past the block's end",
       true,
       {FiftyRows(), Lines(10), Look(), Lines(345), Look(), Lines(30), LookAtShown(), Lines(700),
        SelectPage(2), Lines(20), Look()}},
      {"fifty rows on a page past the end of screen memory, where it wraps to the start",
       true,
       {FiftyRows(), Lines(5), SelectPage(5), Lines(20), Look(), SelectPage(4), Lines(3),
        BiosScroll(1, 0x07, 0, 0, 49, 79), Look(), SelectPage(0), Lines(2), Look()}},
      {"glyphs, characters and the teletype on the sliding page and on others",
       true,
       {Lines(20), WriteCharacter(0, 70, 24, 'w', 1), WriteCharacter(0, 0, 3, 'm', 500),
        WriteCharacter(2, 5, 5, 'o', 30), Look(), Lines(2), Cursor(0, 78, 24), Teletype("ab\ncd"),
        Look(), Teletype("\r\n\n\x07\x08x"), Lines(1), WriteCharacter(7, 70, 24, 'e', 40000),
        LookAtShown(), Lines(3)}},
      {"copies of the VGA mid-slide",
       true,
       {Lines(25), Copy(), Lines(3), Copy(), Look(), Lines(370), Copy(), Lines(1)}},
      {"the layout changed under a sliding page",
       true,
       {Lines(10), [](Machine& m) { m.vga.bios().columns = 40; }, Glyphs(0, 24, "narrow"),
        Lines(30), Look(), [](Machine& m) { m.vga.bios().columns = 80; }, Lines(2),
        [](Machine& m) { m.vga.bios().page_offset = 160; }, Lines(4), Look(),
        [](Machine& m) { m.vga.bios().columns = 1; }, Lines(30), Look()}},
      {"a page that runs past the end of screen memory, rows and all",
       true,
       {Lines(20), Glyphs(0, 0, "the first cells of screen memory"),
        [](Machine& m) { m.vga.bios().page_size = 4400; }, SelectPage(7),
        WriteCharacter(7, 0, 12, 'r', 30), Lines(2), Cursor(7, 20, 12),
        Teletype("across the end of memory"), Look(), BiosScroll(13, 0x2E, 0, 0, 24, 79), Look(),
        BiosScroll(2, 0x3E, 10, 0, 20, 79), SelectPage(0), Lines(3), Look()}},
      {"more rows than the history holds, twice over",
       true,
       {Lines(2 * static_cast<int>(TextHistory::kCapacityRows) + 30), Look()}},
      {"graphics mode over a page left sliding",
       true,
       {Lines(10), SetMode(0x93), Lines(3), BiosScroll(1, 0x07, 0, 0, 24, 79), Teletype("\n"),
        Look(), SetMode(0x83), Lines(2), LookAtShown()}},
  };
  for (const Case& c : cases) RunCase(c);
}

// A long run of every kind of step in an order of chance, looked at now and then, and the same
// run looked at after every step: neither may stray from the plain screen.
TEST(TextMemory, StepsInAnyOrderFindWhatAPlainScreenMemoryHolds) {
  auto steps_for = [](std::uint32_t seed) {
    std::vector<Step> steps;
    for (int i = 0; i < 3000; ++i) {
      seed = seed * 1664525u + 1013904223u;
      int r = static_cast<int>((seed >> 8) % 1000);
      int a = static_cast<int>((seed >> 18) % 50);
      if (r < 600) {
        steps.push_back(Lines(1 + a % 3));
      } else if (r < 700) {
        steps.push_back(Glyphs(a % 40, a % 25, "here " + std::to_string(i)));
      } else if (r < 760) {
        steps.push_back(BiosScroll(a % 4, static_cast<std::uint8_t>(a), a % 5, a % 9, 24, 79));
      } else if (r < 800) {
        steps.push_back(BiosScroll(0, static_cast<std::uint8_t>(a), a % 25, a, a % 25, 79));
      } else if (r < 840) {
        steps.push_back(WriteCharacter(a % 3, a % 80, a % 25, 'c', 1 + a));
      } else if (r < 880) {
        steps.push_back(Teletype(a % 2 ? "\n" : "tt"));
      } else if (r < 900) {
        steps.push_back(SelectPage(a % 3 == 0 ? 1 : 0));
      } else if (r < 910) {
        steps.push_back(SetMode(a % 2 ? 0x83 : 0x03));
      } else if (r < 915) {
        steps.push_back(FiftyRows());
      } else if (r < 940) {
        steps.push_back(WriteThroughMemory(static_cast<std::size_t>(a) * 331, 'P'));
      } else if (r < 960) {
        steps.push_back(Copy());
      } else {
        steps.push_back(LookAtShown());
      }
    }
    return steps;
  };
  for (std::uint32_t seed : {1u, 2u, 77u}) {
    Case seldom{"looked at now and then", true, steps_for(seed)};
    RunCase(seldom);
    Case always{"looked at after every step", true, {}};
    for (Step& s : steps_for(seed)) {
      always.steps.push_back(s);
      always.steps.push_back(Look());
    }
    RunCase(always);
  }
}

}  // namespace
}  // namespace pc
