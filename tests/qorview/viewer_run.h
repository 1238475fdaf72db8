#pragma once
// Runs of the real viewer without a display: a scratch working directory with a catalogue and
// art files, a key script, and the capture read back as text screens.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/capture.h"
#include "tests/support/scratch.h"

namespace qorview_test {

// One captured text screen: 80 columns of character and attribute, 25 or 50 rows, then the DAC.
class TextScreen {
 public:
  TextScreen() = default;
  explicit TextScreen(std::vector<std::uint8_t> bytes);

  int rows() const { return static_cast<int>(cells_.size() / 160); }
  // Columns and rows from 1.
  std::uint8_t Char(int column, int row) const { return cells_[Offset(column, row)]; }
  std::uint8_t Attr(int column, int row) const { return cells_[Offset(column, row) + 1]; }
  // `length` characters from (column, row); the whole row without arguments.
  std::string Text(int column, int row, int length) const;
  std::string Row(int row) const { return Text(1, row, 80); }
  // The row with trailing blanks dropped.
  std::string RowTrimmed(int row) const;
  const std::vector<std::uint8_t>& cells() const { return cells_; }
  const std::array<std::uint8_t, 768>& dac() const { return dac_; }
  bool operator==(const TextScreen&) const = default;

 private:
  static std::size_t Offset(int column, int row) {
    return (static_cast<std::size_t>(row - 1) * 80 + column - 1) * 2;
  }
  std::vector<std::uint8_t> cells_;
  std::array<std::uint8_t, 768> dac_{};
};

// A CONFIG.DAT line: the name in columns 1 to 18, the description up to column 59, the artist.
std::string Entry(std::string_view name, std::string_view description, std::string_view artist);
// Lines joined with CR LF after each.
std::string DosLines(const std::vector<std::string>& lines);

class ViewerRun {
 public:
  ViewerRun();
  ~ViewerRun();
  ViewerRun(const ViewerRun&) = delete;
  ViewerRun& operator=(const ViewerRun&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  void WriteFile(std::string_view name, std::string_view bytes);
  void Link(std::string_view name, const std::filesystem::path& target);

  // Runs the viewer in the scratch directory with `keys` as its key script; returns the exit code
  // (-1 if it had to be stopped at the deadline, which fails the test).
  int Run(std::string_view keys);

  // NAME=VALUE settings for the run besides the host's (QOR_HEAP=...).
  std::vector<std::string> environment;
  // The paths after the command (a directory, a pack, files), from the scratch directory.
  std::vector<std::string> args;

  int exit_code = 0;
  std::string output;  // standard output
  std::string errors;  // standard error
  // snaps[i] is the screen at the (i + 1)-th key read.
  std::vector<TextScreen> snaps;
  TextScreen final_screen;
  qor_test::Capture capture;
  // The trace lines whose event is `event` ("key", "wait", "mode" ...), without their times.
  std::vector<std::string> Events(std::string_view event) const {
    return capture.EventsNamed(event);
  }

 private:
  qor_test::ScratchDirectory scratch_{"qorview"};
  std::filesystem::path directory_;
};

}  // namespace qorview_test
