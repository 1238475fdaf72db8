// The text history: which ways of scrolling keep the rows that leave the top, which clears
// start it anew, and its bound.
#include "pc/text_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "pc/registers.h"

namespace pc {
namespace {

// Fills row r (from 0) of the shown screen with the letter 'a' + r in attribute r.
void NumberRows(Pc& machine) {
  auto text = machine.VgaAfterOutput().visible_text();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    std::size_t row = i / 160;
    text[i] = static_cast<std::uint8_t>('a' + row % 26);
    text[i + 1] = static_cast<std::uint8_t>(row);
  }
}

void Bios(Pc& machine, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
          std::uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  machine.Int10(r);
}

void Put(Pc& machine, std::string_view bytes) {
  for (char c : bytes) machine.DosPutChar(static_cast<std::uint8_t>(c));
}

// The first character of every kept row, oldest first.
std::string KeptLetters(Pc& machine) {
  std::string s;
  for (std::size_t i = 0; i < machine.ViewAfterOutput().history().rows(); ++i)
    s += static_cast<char>(machine.ViewAfterOutput().history().Row(i)[0]);
  return s;
}

TEST(TextHistory, KeepsWhatLeavesTheTopAndStartsAnewOnAWholeScreenClear) {
  struct Case {
    const char* what;
    std::function<void(Pc&)> act;
    // The rows the action adds, by their place on the screen ("a" the top row), or "-" when the
    // history started anew.
    std::string kept;
  };
  const std::vector<Case> cases = {
      {"console line feeds on the last row",
       [](Pc& machine) {
         Bios(machine, 0x0200, 0, 0, 0x1800);  // row 25
         Put(machine, "\n\n\n");
       },
       "abc"},
      {"console wrap past column 80 of the last row",
       [](Pc& machine) {
         Bios(machine, 0x0200, 0, 0, 0x184F);
         Put(machine, "xy");
       },
       "a"},
      {"BIOS teletype line feed",
       [](Pc& machine) {
         Bios(machine, 0x0200, 0, 0, 0x1800);
         Bios(machine, 0x0E0A);
       },
       "a"},
      {"run-time library text output",
       [](Pc& machine) {
         machine.TextAfterOutput().MoveCursor(1, 25);
         machine.TextAfterOutput().Write("\n\n");
       },
       "ab"},
      {"BIOS scroll of the whole screen by two",
       [](Pc& machine) { Bios(machine, 0x0602, 0x0700, 0, 0x184F); }, "ab"},
      {"BIOS scroll of rows 2 to 25 keeps nothing",
       [](Pc& machine) { Bios(machine, 0x0601, 0x0700, 0x0100, 0x184F); }, ""},
      {"BIOS scroll short of the right edge keeps nothing",
       [](Pc& machine) { Bios(machine, 0x0601, 0x0700, 0, 0x184E); }, ""},
      {"BIOS scroll of rows 1 to 24 keeps nothing",
       [](Pc& machine) { Bios(machine, 0x0601, 0x0700, 0, 0x174F); }, ""},
      {"BIOS blanking of the whole screen",
       [](Pc& machine) { Bios(machine, 0x0600, 0x0700, 0, 0x184F); }, "-"},
      {"BIOS blanking of part of the screen keeps the history",
       [](Pc& machine) { Bios(machine, 0x0600, 0x0700, 0, 0x0A4F); }, ""},
      {"console ESC[2J", [](Pc& machine) { Put(machine, "\x1b[2J"); }, "-"},
      {"console ESC[K keeps the history", [](Pc& machine) { Put(machine, "\x1b[K"); }, ""},
      {"a mode set", [](Pc& machine) { Bios(machine, 0x0003); }, "-"},
      {"a mode set that keeps memory", [](Pc& machine) { Bios(machine, 0x0083); }, "-"},
      {"the console's mode set ESC[=3h", [](Pc& machine) { Put(machine, "\x1b[=3h"); }, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessHost host({}, std::nullopt);
    Pc machine(host, "t");
    // Something kept before, to see whether the action keeps it, adds to it or clears it.
    NumberRows(machine);
    Bios(machine, 0x0601, 0x0700, 0, 0x184F);
    ASSERT_EQ(KeptLetters(machine), "a");
    std::uint64_t clears = machine.ViewAfterOutput().history().clears();
    // Rows renumbered from 'k' so that what the action keeps is told from what was kept.
    auto text = machine.VgaAfterOutput().visible_text();
    for (std::size_t i = 0; i < text.size(); i += 2)
      text[i] = static_cast<std::uint8_t>('k' + (i / 160) % 16);
    c.act(machine);
    if (c.kept == "-") {
      EXPECT_EQ(machine.ViewAfterOutput().history().rows(), 0u);
      EXPECT_EQ(machine.ViewAfterOutput().history().clears(), clears + 1);
      continue;
    }
    std::string expected = "a";
    for (char k : c.kept) expected += static_cast<char>(k - 'a' + 'k');
    EXPECT_EQ(KeptLetters(machine), expected);
    EXPECT_EQ(machine.ViewAfterOutput().history().clears(), clears);
  }
}

TEST(TextHistory, KeptRowsAreTheCellsAsTheyWereAndTheOldestGoFirst) {
  TextHistory history;
  auto row_of = [](std::size_t n) {
    std::array<std::uint8_t, TextHistory::kRowBytes> row;
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(n * 7 + i);
    return row;
  };
  const std::size_t pushed = TextHistory::kCapacityRows + 5;
  for (std::size_t n = 0; n < pushed; ++n) history.Push(row_of(n));
  ASSERT_EQ(history.rows(), TextHistory::kCapacityRows);
  for (std::size_t i : {std::size_t{0}, std::size_t{1}, TextHistory::kCapacityRows - 1}) {
    auto kept = history.Row(i);
    auto expected = row_of(i + 5);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), expected.begin())) << "row " << i;
  }
  std::vector<std::uint8_t> bytes = history.Bytes();
  ASSERT_EQ(bytes.size(), TextHistory::kCapacityRows * TextHistory::kRowBytes);
  EXPECT_EQ(bytes[0], row_of(5)[0]);
  EXPECT_EQ(bytes.back(), row_of(pushed - 1).back());
  history.Clear();
  EXPECT_EQ(history.rows(), 0u);
  EXPECT_EQ(history.clears(), 1u);
  history.Push(row_of(3));
  EXPECT_EQ(history.Row(0)[0], row_of(3)[0]);
}

}  // namespace
}  // namespace pc
