#pragma once
// The console case files: a small text format for what goes into the console and what the screen,
// the cursor and the driver hold afterwards. The format is described in cases/README.md.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace console_test {

// Something done to the machine while the case runs, in file order.
struct Action {
  enum class Kind { kPush, kMove, kResetMode, kFiftyLines };
  Kind kind;
  std::string bytes;  // kPush
  int column = 0;     // kMove, 1-based
  int row = 0;
};

struct RowText {
  int row;            // 1-based
  std::string bytes;  // from column 1; the rest of the row must be blanks
};

struct RowAttributes {
  int row;
  std::vector<std::uint8_t> cells;  // from column 1; the last one runs to the end of the row
};

struct BlankRows {
  int first, last;
  std::optional<std::uint8_t> attribute;
};

struct KeyboardCheck {
  int byte_index;  // 1-based index of the byte being pushed when the check ran
  int column;      // 1-based cursor column at that moment
  bool operator==(const KeyboardCheck&) const = default;
};

struct Case {
  std::string file;  // stem of the case file
  std::string name;
  int line = 0;

  // Start state.
  int rows = 25;
  bool raw = false;  // bytes go to the driver itself, not through DOS
  int page = 0;
  std::optional<std::pair<std::uint8_t, std::uint8_t>> fill;
  std::optional<std::pair<int, int>> start_cursor;

  std::vector<Action> actions;

  // Expectations.
  std::optional<std::pair<int, int>> cursor;
  std::optional<std::uint8_t> attribute;
  std::optional<bool> wrap_on;
  std::optional<int> text_rows;
  std::optional<int> carpos;
  std::optional<std::vector<KeyboardCheck>> checks;
  std::optional<std::string> events;
  std::optional<std::string> parser_state;
  std::optional<std::filesystem::path> screen_file;
  std::vector<RowText> row_texts;
  std::vector<RowAttributes> row_attributes;
  std::vector<BlankRows> blank_rows;

  std::string pushed() const;
};

// Reads every case of one file; throws std::runtime_error naming the file and line on a fault.
std::vector<Case> ReadCaseFile(const std::filesystem::path& path);

// Every *.test file in `dir`, in name order.
std::vector<Case> ReadCaseDirectory(const std::filesystem::path& dir);

}  // namespace console_test
