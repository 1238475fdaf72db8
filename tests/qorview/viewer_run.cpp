// Runs of the real viewer headless in its scratch directory, the snapshots read back as text
// screens.
#include "tests/qorview/viewer_run.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/headless_run.h"

namespace qorview_test {

namespace {

// Pads but doesn't cut: a string longer than `width` comes back whole and pushes later columns
// right.
std::string Padded(std::string_view s, std::size_t width) {
  std::string out(s);
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

}  // namespace

// The DAC is the last 768 bytes and everything before it is cells: 4768 bytes leave 4000, so
// rows() gives 25. A shorter snapshot fails the test and leaves rows() at 0, and then Char and
// Attr must not be called.
TextScreen::TextScreen(std::vector<std::uint8_t> bytes) {
  if (bytes.size() < 768) {
    ADD_FAILURE() << "a snapshot of " << bytes.size() << " bytes";
    return;
  }
  // Copied before the resize below cuts these bytes off.
  std::copy(bytes.end() - 768, bytes.end(), dac_.begin());
  bytes.resize(bytes.size() - 768);
  cells_ = std::move(bytes);
}

std::string TextScreen::Text(int column, int row, int length) const {
  std::string s;
  for (int i = 0; i < length; ++i) s.push_back(static_cast<char>(Char(column + i, row)));
  return s;
}

std::string TextScreen::RowTrimmed(int row) const {
  std::string s = Row(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The widths add up to 59, so the artist starts in column 60 as long as neither field overflows
// its own.
std::string Entry(std::string_view name, std::string_view description, std::string_view artist) {
  return Padded(name, 18) + Padded(description, 41) + std::string(artist);
}

std::string DosLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

// scratch_ is declared before directory_, so it already exists when its path is read here.
ViewerRun::ViewerRun() : directory_(scratch_.path()) {}

ViewerRun::~ViewerRun() = default;

void ViewerRun::WriteFile(std::string_view name, std::string_view bytes) {
  qor_test::WriteFile(directory_ / std::string(name), bytes);
}

// A relative target is resolved from the link's own directory, not from the test's working
// directory. Throws when the link cannot be made.
void ViewerRun::Link(std::string_view name, const std::filesystem::path& target) {
  std::filesystem::create_symlink(target, directory_ / std::string(name));
}

int ViewerRun::Run(std::string_view keys) {
  qor_test::HeadlessRequest request;
  request.process.program = QORVIEW_BINARY;
  request.process.directory = directory_;
  request.process.set = environment;
  request.process.args = args;
  request.keys = keys;
  request.keys_file = directory_ / "keys.txt";
  request.capture = directory_ / "capture";
  const qor_test::HeadlessResult run = qor_test::RunHeadless(request);
  exit_code = run.exit_code;
  output = run.out;
  errors = run.err;
  capture = run.capture;
  // Emptied first, so that a second Run does not append to the screens of the one before.
  snaps.clear();
  for (const std::string& bytes : capture.NumberedSnapshots())
    snaps.emplace_back(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  // Without a final snapshot this is empty, and the TextScreen constructor then fails the test.
  const std::string final_bytes = capture.Snapshot("final");
  final_screen = TextScreen(std::vector<std::uint8_t>(final_bytes.begin(), final_bytes.end()));
  return exit_code;
}

}  // namespace qorview_test
