// qorart render beside a peer renderer over the same pieces: ansilove (`-b 9`, a process a
// file, as it is used), on every core and on one, for whole pictures of tall pieces and for the
// screen of the demo pack's pieces, and the peak memory of one tall piece. Each figure is the
// median of the rounds, the two sides taking turns to go first; the ratios are printed beside
// their goals with the load average, as the other benchmarks do.
//
//   render_peer [ROUNDS [QORART]]   (3 rounds by default; QORART: another build's qorart, for
//                                    figures before a change)
//
// The tall pieces are made here, the same in every run: rows of blocks and shades in changing
// colours, half of them ending in CR LF and half wrapping at the 80th column.

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoDir = QOR_DEMO_DIR;
// The tall pieces' heights in rows, and how many copies of each make a batch.
constexpr int kTallRows[] = {200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000};
constexpr int kCopiesAllCores = 20;
constexpr int kCopiesOneCore = 2;
constexpr int kDemoCopies = 20;
constexpr int kMemoryRows = 5000;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  int Below(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
  }

 private:
  std::uint32_t state_;
};

std::string TallPiece(int rows) {
  static const unsigned char kCharacters[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC,
                                              0xDF, ' ',  ' ',  0xC4, 'a'};
  Lcg rng(static_cast<std::uint32_t>(rows));
  std::string piece;
  for (int row = 0; row < rows; ++row) {
    // Every other row stops short of the last column and ends in CR LF; the others wrap.
    const int width = row % 2 == 1 ? 79 : 80;
    for (int column = 0; column < width;) {
      const int run = std::min(1 + rng.Below(12), width - column);
      piece += "\x1b[" + std::to_string(rng.Below(2)) + ";" + std::to_string(30 + rng.Below(8)) +
               ";" + std::to_string(40 + rng.Below(8)) + "m";
      piece.append(static_cast<std::size_t>(run), static_cast<char>(kCharacters[rng.Below(10)]));
      column += run;
    }
    if (row % 2 == 1) piece += "\x1b[0m\r\n";
  }
  return piece;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The first processor this process may run on, for the runs held to one core.
int OneCore() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &set)) return cpu;
  return 0;
}

struct Outcome {
  double seconds = 0;
  double peak_mb = 0;  // the largest of the processes
  bool ok = true;
};

// Runs the commands, at most `parallel` at a time, held to one core when `one_core`.
Outcome RunAll(const std::vector<std::vector<std::string>>& commands, std::size_t parallel,
               bool one_core) {
  Outcome outcome;
  const int core = OneCore();
  std::size_t next = 0, running = 0;
  const double start = Now();
  while (next < commands.size() || running > 0) {
    while (next < commands.size() && running < parallel) {
      const std::vector<std::string>& command = commands[next++];
      const pid_t pid = fork();
      if (pid == 0) {
        if (one_core) {
          cpu_set_t set;
          CPU_ZERO(&set);
          CPU_SET(core, &set);
          sched_setaffinity(0, sizeof set, &set);
        }
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
      }
      if (pid < 0) {
        outcome.ok = false;
        return outcome;
      }
      ++running;
    }
    int status = 0;
    rusage usage{};
    if (wait4(-1, &status, 0, &usage) < 0) break;
    --running;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) outcome.ok = false;
    outcome.peak_mb = std::max(outcome.peak_mb, static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
  outcome.seconds = Now() - start;
  return outcome;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Side {
  std::vector<std::vector<std::string>> commands;
  std::size_t parallel = 1;
  bool one_core = false;
  std::vector<double> seconds, peak_mb;
};

struct Match {
  std::string label;
  std::size_t files = 0;
  Side ours, peer;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (rounds <= 0 || argc > 3) {
    std::fprintf(stderr, "usage: render_peer [ROUNDS [QORART]]\n");
    return 2;
  }
  const std::string qorart = argc > 2 ? argv[2] : QORART_PATH;
  std::string scratch_template = (fs::temp_directory_path() / "render_peer-XXXXXX").string();
  if (mkdtemp(scratch_template.data()) == nullptr) {
    std::perror("render_peer: a scratch directory");
    return 1;
  }
  const fs::path scratch = scratch_template;
  const fs::path out = scratch / "out";
  fs::create_directories(out);

  // The pieces.
  std::vector<std::string> tall_all, tall_one, demo;
  for (int rows : kTallRows) {
    const std::string piece = TallPiece(rows);
    for (int copy = 0; copy < kCopiesAllCores; ++copy) {
      const fs::path path =
          scratch / ("T" + std::to_string(rows) + "-" + std::to_string(copy) + ".ANS");
      WriteFile(path, piece);
      tall_all.push_back(path.string());
      if (copy < kCopiesOneCore) tall_one.push_back(path.string());
    }
  }
  for (const auto& entry : fs::directory_iterator(kDemoDir)) {
    if (entry.path().extension() != ".ANS") continue;
    for (int copy = 0; copy < kDemoCopies; ++copy) {
      const fs::path path =
          scratch / ("D" + std::to_string(copy) + "-" + entry.path().filename().string());
      fs::copy_file(entry.path(), path);
      demo.push_back(path.string());
    }
  }
  const fs::path big = scratch / "BIG.ANS";
  WriteFile(big, TallPiece(kMemoryRows));

  auto qorart_batch = [&](const std::vector<std::string>& files, bool whole) {
    std::vector<std::string> command = {qorart, "render", "-o", out.string()};
    if (whole) command.push_back("--whole");
    command.insert(command.end(), files.begin(), files.end());
    return std::vector<std::vector<std::string>>{command};
  };
  auto qorart_each = [&](const std::vector<std::string>& files) {
    std::vector<std::vector<std::string>> commands;
    for (const std::string& file : files)
      commands.push_back({qorart, "render", "-o", out.string(), file});
    return commands;
  };
  auto peer_each = [&](const std::vector<std::string>& files) {
    std::vector<std::vector<std::string>> commands;
    for (const std::string& file : files)
      commands.push_back({"ansilove", "-b", "9", "-o",
                          (out / (fs::path(file).filename().string() + ".peer.png")).string(),
                          file});
    return commands;
  };
  const std::size_t cores = static_cast<std::size_t>(sysconf(_SC_NPROCESSORS_ONLN));

  std::vector<Match> matches;
  matches.push_back({"--whole, tall pieces, all cores",
                     tall_all.size(),
                     {qorart_batch(tall_all, true), 1, false, {}, {}},
                     {peer_each(tall_all), cores, false, {}, {}}});
  matches.push_back({"--whole, tall pieces, one core",
                     tall_one.size(),
                     {qorart_batch(tall_one, true), 1, true, {}, {}},
                     {peer_each(tall_one), 1, true, {}, {}}});
  matches.push_back({"screen, demo pack, all cores",
                     demo.size(),
                     {qorart_batch(demo, false), 1, false, {}, {}},
                     {peer_each(demo), cores, false, {}, {}}});
  matches.push_back({"screen, a process a file, one core",
                     demo.size(),
                     {qorart_each(demo), 1, true, {}, {}},
                     {peer_each(demo), 1, true, {}, {}}});
  matches.push_back({"--whole, one 5,000-row piece",
                     1,
                     {qorart_batch({big.string()}, true), 1, false, {}, {}},
                     {peer_each({big.string()}), 1, false, {}, {}}});

  bool ok = true;
  for (int round = 0; round < rounds; ++round) {
    for (Match& match : matches) {
      for (int turn = 0; turn < 2; ++turn) {
        Side& side = (turn == round % 2) ? match.ours : match.peer;
        const Outcome outcome = RunAll(side.commands, side.parallel, side.one_core);
        if (!outcome.ok) {
          std::fprintf(stderr, "render_peer: a run of '%s' failed\n", match.label.c_str());
          ok = false;
        }
        side.seconds.push_back(outcome.seconds);
        side.peak_mb.push_back(outcome.peak_mb);
      }
    }
  }

  std::printf("%-36s %14s %14s\n", "", "qorart", "ansilove");
  for (const Match& match : matches) {
    const double ours = Median(match.ours.seconds), peer = Median(match.peer.seconds);
    std::printf("%-36s %10.1f f/s %10.1f f/s   peak %.1f MB / %.1f MB\n", match.label.c_str(),
                static_cast<double>(match.files) / ours, static_cast<double>(match.files) / peer,
                Median(match.ours.peak_mb), Median(match.peer.peak_mb));
  }
  double load[3] = {0, 0, 0};
  const int got = getloadavg(load, 3);
  std::printf("\nRatios (load average %.2f %.2f %.2f on %zu processors, median of %d rounds):\n",
              got > 0 ? load[0] : 0.0, got > 1 ? load[1] : 0.0, got > 2 ? load[2] : 0.0, cores,
              rounds);
  auto speed = [&](const Match& m, const char* goal) {
    std::printf("  %-58s %6.2fx   goal %s\n", (m.label + ": files/s, ours / peer").c_str(),
                Median(m.peer.seconds) / Median(m.ours.seconds), goal);
  };
  speed(matches[0], ">= 1.5x");
  speed(matches[1], ">= 1.5x");
  speed(matches[2], ">= 1.5x");
  speed(matches[3], "> 1x (ahead per picture)");
  std::printf("  %-58s %6.2fx   goal %s\n",
              (matches[4].label + ": peak memory, ours / peer").c_str(),
              Median(matches[4].ours.peak_mb) / Median(matches[4].peer.peak_mb), "<= 1x");
  fs::remove_all(scratch);
  return ok ? 0 : 1;
}
