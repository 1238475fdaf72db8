// The viewer's whole road against its parts, on the same bytes in the same run:
//   Display   qorview itself, headless, showing a 100 MB art file (the art stream of streams.h)
//             from its catalogue and returning to the menu: the file read, DOS character output
//             byte by byte, the driver, the keyboard checks
//   Driver    the console driver alone over the same 100 MB in memory
//   Road      DOS's road over them as the machine hands them on, a block ending at each look at
//             the keyboard, on a screen that keeps its history as the machine's does
//   DosOutput the machine's DOS character output, byte by byte, a key waiting as in the display
//   TextRead  the 100 MB file read by characters as the display reads it, with nothing shown
//   CatalogueLoad  the viewer's catalogue load of 100,000 entries, on a heap that holds them
//   LineCount a plain count of the same file's lines, read in 64 KB blocks
// The ratios go to the end of the report.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/driver_alone.h"
#include "bench/ratios.h"
#include "bench/streams.h"
#include "hosts/headless/headless_host.h"
#include "pc/console/dos_output.h"
#include "pc/dos_text_file.h"
#include "pc/machine.h"
#include "pc/text_history.h"
#include "pc/vga.h"
#include "qorview/catalogue.h"
#include "qorview/console.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDisplayBytes = 100u << 20;
constexpr int kCatalogueEntries = 100'000;

// A scratch directory for the run's files, removed at the end.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "qor-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

ScratchDirectory& Scratch() {
  static ScratchDirectory scratch;
  return scratch;
}

void WriteFile(const fs::path& path, const void* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// One catalogue line as the viewer's catalogue holds it: name, description, artist.
std::string CatalogueLine(const std::string& name, const std::string& description) {
  std::string line = name;
  line.resize(18, ' ');
  line += description;
  line.resize(59, ' ');
  return line + "qor\r\n";
}

const std::vector<std::uint8_t>& DisplayBytes() {
  static const std::vector<std::uint8_t> bytes = bench::ArtStream(kDisplayBytes);
  return bytes;
}

// The display directory: the big file, a catalogue naming it, and the keys that open it, leave
// it and end the viewer.
const fs::path& DisplayDirectory() {
  static const fs::path dir = [] {
    fs::path d = Scratch().path() / "display";
    fs::create_directories(d);
    const auto& bytes = DisplayBytes();
    WriteFile(d / "BIG.ANS", bytes.data(), bytes.size());
    std::string catalogue = CatalogueLine("BIG.ANS", "100 MB of the demo pack") + "\r\n";
    WriteFile(d / "CONFIG.DAT", catalogue.data(), catalogue.size());
    std::string keys = "{Enter}x{Esc}";
    WriteFile(d / "keys", keys.data(), keys.size());
    return d;
  }();
  return dir;
}

const fs::path& CatalogueDirectory() {
  static const fs::path dir = [] {
    fs::path d = Scratch().path() / "catalogue";
    fs::create_directories(d);
    std::string catalogue;
    for (int i = 1; i <= kCatalogueEntries; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "P%07d.ANS", i);
      catalogue += CatalogueLine(name, "piece number " + std::to_string(i));
    }
    catalogue += "\r\n";
    WriteFile(d / "CONFIG.DAT", catalogue.data(), catalogue.size());
    return d;
  }();
  return dir;
}

void Display(benchmark::State& state) {
  const fs::path& dir = DisplayDirectory();
  std::string keys = "QOR_KEYS=" + (dir / "keys").string();
  std::vector<std::string> env_strings = {"QOR_HOST=headless", keys};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "QOR_", 4) != 0) env_strings.emplace_back(*e);
  }
  std::vector<char*> env;
  for (auto& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::string program = QORVIEW_PATH;
  char* argv[] = {program.data(), nullptr};

  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid;
    int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
      state.SkipWithError("cannot start qorview");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("qorview did not end normally");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(DisplayBytes().size()));
}

void Driver(benchmark::State& state) {
  bench::TimeDriverAlone(state, DisplayBytes());
}

void Road(benchmark::State& state) {
  pc::TextHistory history;
  pc::Vga vga;
  vga.set_history(&history);
  pc::DosConsole road(vga);
  std::uint64_t looks = 0;
  road.check_keyboard = [&] { ++looks; };
  // As during a display, whose first look leaves the viewer's next key waiting: every look after
  // finds nothing to act on, and the machine hands the bytes down in blocks of 64 looks.
  road.is_keyboard_check_inert = [] { return true; };
  constexpr std::size_t kBlock = 64 * pc::DosConsole::kKeyboardCheckInterval;
  for (auto _ : state) {
    std::span<const std::uint8_t> left(DisplayBytes());
    while (!left.empty()) {
      const std::size_t block = std::min(left.size(), kBlock);
      road.Write(left.first(block));
      left = left.subspan(block);
    }
    benchmark::DoNotOptimize(looks);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(DisplayBytes().size()));
}

void DosOutput(benchmark::State& state) {
  pc::KeyScriptError bad;
  auto keys = pc::KeyScript::Check("x", bad);  // taken at the first look and left waiting
  pc::HeadlessHost host(std::move(*keys), std::nullopt);
  pc::Pc machine(host, "qorview");
  for (auto _ : state) {
    for (std::uint8_t c : DisplayBytes()) machine.DosPutChar(c);
    machine.SendPendingOutput();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(DisplayBytes().size()));
}

void TextRead(benchmark::State& state) {
  const std::string path = (DisplayDirectory() / "BIG.ANS").string();
  std::uint64_t service_points = 0;
  for (auto _ : state) {
    pc::DosError error;
    pc::DosTextFile file = pc::DosTextFile::Open(path, error, [&] { ++service_points; });
    std::uint32_t sum = 0;
    do {
      sum += file.ReadChar(error);
    } while (!file.AtEnd(error));
    benchmark::DoNotOptimize(sum);
    if (error.code != 0) {
      state.SkipWithError("the file could not be read");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(DisplayBytes().size()));
}

void CatalogueLoad(benchmark::State& state) {
  const fs::path& dir = CatalogueDirectory();
  fs::path before = fs::current_path();
  fs::current_path(dir);
  for (auto _ : state) {
    // The machine's start and end are not the catalogue's.
    state.PauseTiming();
    auto host = std::make_unique<pc::HeadlessHost>(pc::KeyScript{}, std::nullopt);
    // 256 bytes of heap an entry, as the run-time library keeps its strings.
    auto machine = std::make_unique<pc::Pc>(*host, "qorview", 64u << 20);
    AttachConsole(*machine);
    state.ResumeTiming();
    LoadCatalogue();
    state.PauseTiming();
    bool complete = EntryCount == kCatalogueEntries;
    machine.reset();
    host.reset();
    state.ResumeTiming();
    if (!complete) {
      state.SkipWithError("the catalogue did not load every entry");
      break;
    }
  }
  fs::current_path(before);
}

void LineCount(benchmark::State& state) {
  fs::path file = CatalogueDirectory() / "CONFIG.DAT";
  std::vector<char> block(64 * 1024);
  for (auto _ : state) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t lines = 0;
    ssize_t n;
    while ((n = read(fd, block.data(), block.size())) > 0) {
      const char* at = block.data();
      const char* end = at + n;
      while (const void* hit = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
        ++lines;
        at = static_cast<const char*>(hit) + 1;
      }
    }
    close(fd);
    if (lines != kCatalogueEntries + 1) {
      state.SkipWithError("wrong line count");
      break;
    }
  }
}

}  // namespace

BENCHMARK(Display)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Driver)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Road)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(DosOutput)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TextRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CatalogueLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(LineCount)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  bench::AddCostRatio("whole 100 MB display vs the driver alone", "Display", "Driver", "<= 1.6x");
  // Where the display's time goes beyond the driver's, each part against the driver alone.
  bench::AddCostRatio("  the road as the machine hands bytes on", "Road", "Driver", "(a part)");
  bench::AddCostRatio("  DOS output byte by byte, road included", "DosOutput", "Driver",
                      "(a part)");
  bench::AddCostRatio("  the file read by characters", "TextRead", "Driver", "(a part)");
  bench::AddCostRatio("100,000 catalogue entries vs a line count", "CatalogueLoad", "LineCount",
                      "<= 3x");
  return bench::RunWithRatios(argc, argv);
}
