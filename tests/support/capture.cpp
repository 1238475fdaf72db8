#include "tests/support/capture.h"

#include <cstdio>
#include <sstream>

#include "tests/support/files.h"

namespace qor_test {

namespace {

constexpr std::string_view kSnap = "snap ";

}  // namespace

std::vector<TraceLine> Capture::Trace() const {
  std::vector<TraceLine> lines;
  std::istringstream in(ReadFile(directory_ / "trace.txt"));
  for (std::string line; std::getline(in, line);) {
    const std::size_t space = line.find(' ');
    TraceLine t;
    t.ms = std::strtod(line.substr(0, space).c_str(), nullptr);
    t.event = space == std::string::npos ? "" : line.substr(space + 1);
    lines.push_back(std::move(t));
  }
  return lines;
}

std::vector<std::string> Capture::Events() const {
  std::vector<std::string> events;
  for (TraceLine& t : Trace()) events.push_back(std::move(t.event));
  return events;
}

std::vector<std::string> Capture::EventsNamed(std::string_view word) const {
  std::vector<std::string> found;
  for (std::string& e : Events()) {
    if (std::string_view(e).substr(0, e.find(' ')) == word) found.push_back(std::move(e));
  }
  return found;
}

std::string Capture::Snapshot(std::string_view name) const {
  return ReadFile(directory_ / (std::string(name) + ".bin"));
}

std::vector<std::string> Capture::NumberedSnapshots() const {
  std::vector<std::string> snaps;
  for (int n = 1;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", n);
    if (!std::filesystem::exists(directory_ / (std::string(name) + ".bin"))) break;
    snaps.push_back(Snapshot(name));
  }
  return snaps;
}

std::string Capture::SnapshotBeforeKey(int n) const {
  std::string snap;
  int keys = 0;
  for (const std::string& e : Events()) {
    if (e.starts_with(kSnap)) snap = e.substr(kSnap.size());
    if (e.starts_with("key ") && ++keys == n) return snap.empty() ? std::string() : Snapshot(snap);
  }
  return {};
}

std::string Capture::SnapshotAtLastKeyTest() const {
  std::string snap;
  std::string at_test;
  for (const std::string& e : Events()) {
    if (e.starts_with(kSnap)) snap = e.substr(kSnap.size());
    if (e.starts_with("keytest")) at_test = snap;
  }
  return at_test.empty() ? std::string() : Snapshot(at_test);
}

std::string Capture::LastSnapshot() const {
  std::string snap;
  for (const std::string& e : Events()) {
    if (e.starts_with(kSnap)) snap = e.substr(kSnap.size());
  }
  return snap.empty() ? std::string() : Snapshot(snap);
}

std::string Capture::SnapshotAt(std::string_view event, int n) const {
  const std::vector<std::string> events = Events();
  int seen = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i] != event || ++seen != n) continue;
    for (std::size_t j : {i + 1, i - 1}) {
      if (j < events.size() && events[j].starts_with(kSnap))
        return Snapshot(events[j].substr(kSnap.size()));
    }
    return {};
  }
  return {};
}

}  // namespace qor_test
