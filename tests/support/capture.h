#pragma once
// A headless run's capture directory read back: trace.txt (one line per event, the virtual time
// in milliseconds first) and the snapshots NNNN.bin and final.bin it names.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qor_test {

struct TraceLine {
  double ms = 0;
  std::string event;  // the event with its arguments: "key 27", "wait 2000", "snap 0003"
};

class Capture {
 public:
  Capture() = default;
  explicit Capture(std::filesystem::path directory) : directory_(std::move(directory)) {}

  const std::filesystem::path& directory() const { return directory_; }

  std::vector<TraceLine> Trace() const;
  // The events alone, in order.
  std::vector<std::string> Events() const;
  // The events whose first word is `word` ("key", "wait", "mode" ...).
  std::vector<std::string> EventsNamed(std::string_view word) const;

  // The bytes of a snapshot by its name ("0003", "final"); empty when there is none.
  std::string Snapshot(std::string_view name) const;
  // The numbered snapshots in order (0001, 0002 ...).
  std::vector<std::string> NumberedSnapshots() const;
  // The snapshot taken just before the program read its `n`-th key code (1-based; an extended
  // key gives two codes).
  std::string SnapshotBeforeKey(int n) const;
  // The snapshot taken at the last key test.
  std::string SnapshotAtLastKeyTest() const;
  // The last snapshot the run took.
  std::string LastSnapshot() const;
  // The snapshot that belongs to the `n`-th event `event` (1-based): a wait's snapshot comes
  // after its trace line, a key read's before it.
  std::string SnapshotAt(std::string_view event, int n) const;

 private:
  std::filesystem::path directory_;
};

}  // namespace qor_test
