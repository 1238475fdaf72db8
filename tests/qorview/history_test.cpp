// The text history of a real display: a piece taller than the screen leaves the rows above the
// screen in the history, in order and cell for cell, while the program's own snapshots show the
// screen as they always did; a clear or a mode set inside the piece starts the history anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/qorview/viewer_run.h"

namespace qorview_test {
namespace {

// The PC colour an SGR colour number 0-7 selects (ansi-console behaviour table).
constexpr std::uint8_t kSgrToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::uint8_t RowAttribute(int r) {
  int fg = r % 8, bg = (r / 8) % 8;
  bool bright = r % 3 == 0;
  return static_cast<std::uint8_t>(kSgrToPc[fg] | (bright ? 0x08 : 0) | (kSgrToPc[bg] << 4));
}

std::uint8_t RowChar(int r, int column) {  // column from 1
  std::string number = std::to_string(1000 + r).substr(1);
  if (column <= 3) return static_cast<std::uint8_t>(number[column - 1]);
  return static_cast<std::uint8_t>(0x21 + (r * 7 + column) % 0xDE);
}

// Row r of the piece: its colours, then 80 characters that fill it, so the console's wrap takes
// the cursor to the next row; the last row has 79, so nothing scrolls after it.
std::string PieceRow(int r, bool is_last) {
  int fg = r % 8, bg = (r / 8) % 8;
  std::string s = "\x1b[0;" + std::string(r % 3 == 0 ? "1;" : "") + std::to_string(30 + fg) + ";" +
                  std::to_string(40 + bg) + "m";
  for (int column = 1; column <= (is_last ? 79 : 80); ++column) {
    std::uint8_t c = RowChar(r, column);
    s.push_back(static_cast<char>(c == 0x1B || c == 0x1A ? '.' : c));
  }
  return s;
}

std::uint8_t ExpectedChar(int r, int column) {
  std::uint8_t c = RowChar(r, column);
  return c == 0x1B || c == 0x1A ? '.' : c;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(History, ATallPieceLeavesTheRowsAboveTheScreenInOrderCellForCell) {
  struct Case {
    const char* what;
    std::string middle;  // sent after row 60
    int first_kept;      // the first piece row in the history
  };
  const std::vector<Case> cases = {
      {"the whole piece", "", 1},
      {"a clear after row 60", "\x1b[2J", 61},
      {"a mode set after row 60", "\x1b[=3h", 61},
  };
  constexpr int kRows = 142;
  constexpr int kLastKept = kRows - 25;  // 117: rows 118 to 142 are on the screen
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string piece;
    for (int r = 1; r <= kRows; ++r) {
      piece += PieceRow(r, r == kRows);
      if (r == 60) piece += c.middle;
    }
    ViewerRun run;
    run.WriteFile("CONFIG.DAT", DosLines({"TALL.ANS", ""}));
    run.WriteFile("TALL.ANS", piece);
    ASSERT_EQ(run.Run("{Enter} {Esc}"), 0) << run.errors;
    ASSERT_GE(run.snaps.size(), 3u);

    // The snapshot at the prompt: the screen the program drew, rows 118 to 142 and the prompt.
    const TextScreen& prompt = run.snaps[1];
    ASSERT_EQ(prompt.rows(), 25);
    for (int row = 1; row <= 25; ++row) {
      int r = kLastKept + row;
      for (int column = 1; column <= 80; ++column) {
        if (row == 25 && (column >= 25 || column == 80)) continue;
        ASSERT_EQ(prompt.Char(column, row), ExpectedChar(r, column)) << row << "," << column;
        ASSERT_EQ(prompt.Attr(column, row), row == 25 ? 0x08 : RowAttribute(r))
            << row << "," << column;
      }
    }
    EXPECT_EQ(prompt.Text(25, 25, 31), "[\xFE]Press Any Key to Continue[\xFE]");

    // Beside it, the history: rows first_kept to 117 of the piece, as they were drawn.
    const std::filesystem::path capture = run.directory() / "capture";
    std::string history = ReadAll(capture / "0002.history.bin");
    ASSERT_EQ(history.size(), static_cast<std::size_t>(kLastKept - c.first_kept + 1) * 160);
    for (int r = c.first_kept; r <= kLastKept; ++r) {
      std::size_t row = static_cast<std::size_t>(r - c.first_kept) * 160;
      for (int column = 1; column <= 80; ++column) {
        std::size_t at = row + static_cast<std::size_t>(column - 1) * 2;
        ASSERT_EQ(static_cast<std::uint8_t>(history[at]), ExpectedChar(r, column))
            << "piece row " << r << ", column " << column;
        ASSERT_EQ(static_cast<std::uint8_t>(history[at + 1]), RowAttribute(r))
            << "piece row " << r << ", column " << column;
      }
    }
    // Back at the menu the display's mode set has started the history anew, and the menu
    // screen is as it was before Enter.
    EXPECT_FALSE(std::filesystem::exists(capture / "0001.history.bin"));
    EXPECT_FALSE(std::filesystem::exists(capture / "0003.history.bin"));
    EXPECT_EQ(run.snaps[2], run.snaps[0]);
  }
}

}  // namespace
}  // namespace qorview_test
