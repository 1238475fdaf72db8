#pragma once
// Runs the real qorgen on the headless PC in a scratch working directory: keys from a script,
// the capture in a directory beside it, standard output and error kept for the test.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/headless_run.h"
#include "tests/support/scratch.h"

namespace qorgen_e2e {

namespace fs = std::filesystem;
using qor_test::ReadFile;
using qor_test::TraceLine;
using qor_test::WriteFile;

inline std::string Fixture(const std::string& name) {
  return ReadFile(fs::path(QOR_SOURCE_DIR) / "tests/qorgen/fixtures" / name);
}

struct RunResult : qor_test::HeadlessResult {
  fs::path work;  // the program's current directory
  // The run's scratch directory, removed with the last copy of the result unless the test failed.
  std::shared_ptr<qor_test::ScratchDirectory> scratch;

  std::vector<TraceLine> Trace() const { return capture.Trace(); }
  std::vector<std::string> Events() const { return capture.Events(); }
  std::string SnapshotBeforeKey(int n) const { return capture.SnapshotBeforeKey(n); }
  std::string SnapshotAtLastKeyTest() const { return capture.SnapshotAtLastKeyTest(); }
  std::string LastSnapshot() const { return capture.LastSnapshot(); }

  // What the run left in its directory: name and bytes (empty for a directory).
  std::vector<std::pair<std::string, std::string>> Files() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(work)) {
      files.emplace_back(entry.path().filename().string(),
                         entry.is_regular_file() ? ReadFile(entry.path()) : std::string());
    }
    return files;
  }
};

struct RunOptions {
  // Prepares the working directory before the program starts.
  std::function<void(const fs::path&)> prepare;
  // Limits the size of any file the program writes (bytes); a write past it fails.
  std::optional<rlim_t> file_size_limit;
  // Runs in this directory in place of a fresh one (a second run over the first one's files).
  std::optional<fs::path> work;
  // Records trace and snapshots in `capture`.
  bool capture = true;
  // QOR_HEAP, when given.
  std::optional<std::string> heap;
  // Arguments after the program's name, and NAME=VALUE settings of its environment.
  std::vector<std::string> args;
  std::vector<std::string> set;
};

// Runs the real qorgen headless with `keys` in a fresh working directory (or `options.work`),
// the key script and the capture beside it.
inline RunResult RunQorgen(const std::string& keys, const RunOptions& options = {}) {
  RunResult result;
  result.scratch = std::make_shared<qor_test::ScratchDirectory>("qorgen");
  const fs::path base = result.scratch->path();
  result.work = options.work ? *options.work : base / "work";
  fs::create_directories(result.work);
  if (options.prepare) options.prepare(result.work);
  qor_test::HeadlessRequest request;
  request.process.program = QORGEN_BINARY;
  request.process.directory = result.work;
  request.process.file_size_limit = options.file_size_limit;
  if (options.heap) request.process.set.push_back("QOR_HEAP=" + *options.heap);
  request.process.args = options.args;
  request.process.set.insert(request.process.set.end(), options.set.begin(), options.set.end());
  request.keys = keys;
  request.keys_file = base / "keys.txt";
  if (options.capture) request.capture = base / "capture";
  static_cast<qor_test::HeadlessResult&>(result) = qor_test::RunHeadless(request);
  return result;
}

// Keys for one whole application: the menu keys (ending with the one that opens the category),
// one answer per field of the personal page and the category page (missing ones left empty),
// the note lines, the abbreviation, and the key that ends the closing screen.
struct Application {
  std::string menu = "{Enter}";
  std::vector<std::string> personal;
  int category_fields = 5;
  std::vector<std::string> category;
  std::string notes = "{Enter}";  // keys of the notes page: a blank line ends it
  std::string abbreviation = "ab{Enter}";
  std::string closing_key = "x";

  std::string Keys() const {
    std::string keys = menu + "\n";
    for (int i = 0; i < 15; ++i) {
      keys += (i < static_cast<int>(personal.size()) ? personal[i] : std::string()) + "{Enter}";
    }
    keys += "\n";
    for (int i = 0; i < category_fields; ++i) {
      keys += (i < static_cast<int>(category.size()) ? category[i] : std::string()) + "{Enter}";
    }
    keys += "\n";
    keys += notes + "\n";
    keys += abbreviation + "\n" + closing_key + "\n";
    return keys;
  }
};

// A pixel of a snapshot of the 320x200 screen.
inline std::uint8_t Pixel(const std::string& snapshot, int x, int y) {
  return static_cast<std::uint8_t>(snapshot.at(static_cast<std::size_t>(y) * 320 + x));
}

}  // namespace qorgen_e2e
