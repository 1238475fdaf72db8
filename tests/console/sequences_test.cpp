// The table of what the console driver knows (pc/console/sequences.md) held to the driver: every
// command byte of the parser and every byte it does not draw has its row, and every row names a
// case that exists.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pc/console/ansi_parser.h"
#include "tests/console/case_file.h"

namespace console_test {
namespace {

struct Row {
  int line;
  std::string bytes;  // the first column, as written
  std::string case_file;
  std::string case_name;
};

std::vector<Row> ReadTable() {
  std::ifstream in(QOR_CONSOLE_SEQUENCES);
  EXPECT_TRUE(in) << "cannot read " << QOR_CONSOLE_SEQUENCES;
  std::vector<Row> rows;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.rfind("| `", 0) != 0) continue;
    // | bytes | what it does | FILE.test: case name |
    std::vector<std::string> cells;
    std::size_t at = 1;
    for (std::size_t bar; (bar = line.find(" |", at)) != std::string::npos; at = bar + 2) {
      std::string cell = line.substr(at, bar - at);
      cells.push_back(cell.substr(cell.find_first_not_of(' ')));
    }
    EXPECT_EQ(cells.size(), 3u) << "line " << n << ": " << line;
    if (cells.size() != 3) continue;
    const std::size_t colon = cells[2].find(": ");
    EXPECT_NE(colon, std::string::npos) << "line " << n << ": no 'FILE.test: case' in " << line;
    if (colon == std::string::npos) continue;
    rows.push_back({n, cells[0], cells[2].substr(0, colon), cells[2].substr(colon + 2)});
  }
  return rows;
}

// The final byte of a row that starts with a command sequence (`ESC [ ... X`), or 0.
std::uint8_t CommandByte(const std::string& bytes) {
  if (bytes.rfind("`ESC [", 0) != 0) return 0;
  const std::size_t close = bytes.find('`', 1);
  const std::string sequence = bytes.substr(1, close - 1);
  if (sequence == "ESC [") return 0;  // the row for every other byte
  return static_cast<std::uint8_t>(sequence.back());
}

// The byte of a row that starts with one in hex (`0D` CR), or -1.
int ControlByte(const std::string& bytes) {
  if (bytes.size() < 4 || bytes[0] != '`' || bytes[3] != '`') return -1;
  return std::stoi(bytes.substr(1, 2), nullptr, 16);
}

TEST(SequenceTable, EveryRowNamesACaseThatExists) {
  const std::vector<Row> rows = ReadTable();
  ASSERT_FALSE(rows.empty());
  std::map<std::string, std::set<std::string>> names;
  for (const Row& row : rows) {
    SCOPED_TRACE("sequences.md line " + std::to_string(row.line));
    if (!names.contains(row.case_file)) {
      for (const Case& c :
           ReadCaseFile(std::filesystem::path(QOR_CONSOLE_CASES_DIR) / row.case_file))
        names[row.case_file].insert(c.name);
    }
    EXPECT_TRUE(names[row.case_file].contains(row.case_name))
        << row.case_file << " has no case \"" << row.case_name << "\"";
  }
}

TEST(SequenceTable, EveryCommandByteOfTheParserHasItsRow) {
  std::set<std::uint8_t> in_table;
  for (const Row& row : ReadTable()) {
    if (std::uint8_t b = CommandByte(row.bytes)) in_table.insert(b);
  }
  std::set<std::uint8_t> parser;
  const std::array<bool, 256> table = pc::AnsiCommandTable();
  for (int b = 0; b < 256; ++b) {
    if (table[static_cast<std::size_t>(b)]) parser.insert(static_cast<std::uint8_t>(b));
  }
  EXPECT_EQ(in_table, parser);
}

// Which bytes the parser does not hand on as a glyph when they come in text.
class Sorter {
 public:
  void OnGlyph(std::uint8_t) { ++glyphs; }
  void OnControl(std::uint8_t) { ++controls; }
  void OnCommand(const pc::AnsiCommand&) {}
  void OnDropped() {}
  int glyphs = 0;
  int controls = 0;
};

TEST(SequenceTable, EveryByteTheDriverDoesNotDrawHasItsRow) {
  std::set<int> in_table;
  for (const Row& row : ReadTable()) {
    if (int b = ControlByte(row.bytes); b >= 0) in_table.insert(b);
  }
  // TAB is a glyph to the driver; DOS's road in front of it expands it.
  std::set<int> not_drawn = {0x09};
  for (int b = 0; b < 256; ++b) {
    pc::AnsiParser parser;
    Sorter sorter;
    parser.Feed(static_cast<std::uint8_t>(b), sorter);
    if (sorter.glyphs != 1) not_drawn.insert(b);
  }
  EXPECT_EQ(in_table, not_drawn);
}

}  // namespace
}  // namespace console_test
