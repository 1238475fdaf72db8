#pragma once
// Runs the real qorgen on the headless PC in a scratch working directory: keys from a script,
// the capture in a directory beside it, standard output and error kept for the test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qorgen_e2e {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string Fixture(const std::string& name) {
  return ReadFile(fs::path(QOR_SOURCE_DIR) / "tests/qorgen/fixtures" / name);
}

// A fresh, empty directory for one test.
inline fs::path ScratchDirectory() {
  std::string pattern = (fs::temp_directory_path() / "qorgen_e2e_XXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) std::abort();
  return fs::path(made);
}

// Removes a run's scratch directory when the last result that refers to it goes, unless the
// test has failed: then it stays for a look.
struct ScratchKeeper {
  fs::path base;
  ~ScratchKeeper() {
    std::error_code ignored;
    if (!::testing::Test::HasFailure()) fs::remove_all(base, ignored);
  }
};

// One line of trace.txt: the virtual time and the event with its arguments.
struct TraceLine {
  double ms = 0;
  std::string event;
};

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
  fs::path work;     // the program's current directory
  fs::path capture;  // QOR_CAPTURE
  std::shared_ptr<ScratchKeeper> scratch;

  std::vector<TraceLine> Trace() const {
    std::vector<TraceLine> lines;
    std::istringstream in(ReadFile(capture / "trace.txt"));
    std::string line;
    while (std::getline(in, line)) {
      TraceLine t;
      std::size_t space = line.find(' ');
      t.ms = std::stod(line.substr(0, space));
      t.event = space == std::string::npos ? "" : line.substr(space + 1);
      lines.push_back(t);
    }
    return lines;
  }

  // The snapshot taken just before the program read its `n`-th key code (1-based; an extended
  // key gives two codes).
  std::string SnapshotBeforeKey(int n) const {
    std::string snap;
    int keys = 0;
    for (const TraceLine& t : Trace()) {
      if (t.event.rfind("snap ", 0) == 0) snap = t.event.substr(5);
      if (t.event.rfind("key ", 0) == 0 && ++keys == n) return ReadFile(capture / (snap + ".bin"));
    }
    return {};
  }

  // The snapshot taken at the last key test.
  std::string SnapshotAtLastKeyTest() const {
    std::string snap;
    std::string at_test;
    for (const TraceLine& t : Trace()) {
      if (t.event.rfind("snap ", 0) == 0) snap = t.event.substr(5);
      if (t.event.rfind("keytest", 0) == 0) at_test = snap;
    }
    return at_test.empty() ? std::string() : ReadFile(capture / (at_test + ".bin"));
  }

  // The last snapshot the run took.
  std::string LastSnapshot() const {
    std::string snap;
    for (const TraceLine& t : Trace()) {
      if (t.event.rfind("snap ", 0) == 0) snap = t.event.substr(5);
    }
    return snap.empty() ? std::string() : ReadFile(capture / (snap + ".bin"));
  }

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
};

inline RunResult RunQorgen(const std::string& keys, const RunOptions& options = {}) {
  RunResult result;
  fs::path base = ScratchDirectory();
  result.scratch.reset(new ScratchKeeper{base});
  result.work = options.work ? *options.work : base / "work";
  result.capture = base / "capture";
  fs::create_directories(result.work);
  fs::path script = base / "keys.txt";
  WriteFile(script, keys);
  if (options.prepare) options.prepare(result.work);
  fs::path out = base / "stdout.txt";
  fs::path err = base / "stderr.txt";

  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(result.work.c_str()) != 0) ::_exit(120);
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0) ::_exit(121);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::setenv("QOR_HOST", "headless", 1);
    ::setenv("QOR_KEYS", script.c_str(), 1);
    if (options.capture) {
      ::setenv("QOR_CAPTURE", result.capture.c_str(), 1);
    } else {
      ::unsetenv("QOR_CAPTURE");
    }
    ::unsetenv("QOR_HEAP");
    if (options.file_size_limit) {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
      rlimit limit{*options.file_size_limit, *options.file_size_limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execl(QORGEN_BINARY, "qorgen", static_cast<char*>(nullptr));
    ::_exit(122);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(out);
  result.err = ReadFile(err);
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
