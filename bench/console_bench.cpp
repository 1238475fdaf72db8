// Throughput of the console: a few MB of generated art (text, colours, cursor moves, line ends,
// scrolling) through DOS character output and the console driver onto an 80x25 text screen, and
// the same bytes through a general-purpose terminal library's parser, state and screen, as a
// yardstick. Both report bytes per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <vterm.h>
}

#include "pc/console/dos_output.h"
#include "pc/vga.h"

namespace {

// A small fixed generator, so that every run sees the same bytes.
class Lcg {
 public:
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_ = 0x51A7u;
};

// Art as files of the kind show it: runs of text and block characters in changing colours,
// cursor positioning and moves, line ends that scroll, the odd erase and saved position.
std::vector<std::uint8_t> MakeArt(std::size_t size) {
  static const char kBlocks[] = "\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF\xC4\xCD\xB3\xBA";
  Lcg rng;
  std::vector<std::uint8_t> out;
  out.reserve(size + 64);
  auto put = [&out](const std::string& s) { out.insert(out.end(), s.begin(), s.end()); };
  char buf[32];
  while (out.size() < size) {
    switch (rng.Below(16)) {
      case 0:
      case 1:
      case 2: {
        std::snprintf(buf, sizeof buf, "\x1B[%d;%d;%dm", rng.Below(2), 30 + rng.Below(8),
                      40 + rng.Below(8));
        put(buf);
        break;
      }
      case 3:
        std::snprintf(buf, sizeof buf, "\x1B[%dm", 30 + rng.Below(8));
        put(buf);
        break;
      case 4:
        std::snprintf(buf, sizeof buf, "\x1B[%d;%dH", 1 + rng.Below(25), 1 + rng.Below(80));
        put(buf);
        break;
      case 5:
        std::snprintf(buf, sizeof buf, "\x1B[%d%c", 1 + rng.Below(10), "ABCD"[rng.Below(4)]);
        put(buf);
        break;
      case 6:
      case 7:
        put("\r\n");
        break;
      case 8:
        put(rng.Below(2) ? "\x1B[s" : "\x1B[u");
        break;
      case 9:
        if (rng.Below(8) == 0) put("\x1B[K");
        break;
      case 10:
      case 11:
      case 12: {
        int n = 1 + rng.Below(30);
        for (int i = 0; i < n; ++i)
          out.push_back(static_cast<std::uint8_t>(kBlocks[rng.Below(12)]));
        break;
      }
      default: {
        int n = 1 + rng.Below(40);
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(0x20 + rng.Below(95)));
        break;
      }
    }
  }
  return out;
}

const std::vector<std::uint8_t>& Art() {
  static const std::vector<std::uint8_t> art = MakeArt(4 << 20);
  return art;
}

// The whole road: INT 21h AH=02h byte by byte, DOS's counts, the driver, the BIOS, text memory.
void BM_DosConsole(benchmark::State& state) {
  const auto& art = Art();
  pc::Vga vga;
  pc::DosConsole console(vga);
  int checks = 0;
  console.check_keyboard = [&checks] { ++checks; };
  for (auto _ : state) {
    for (std::uint8_t b : art) console.PutChar(b);
    benchmark::DoNotOptimize(vga.text_memory().data());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(checks);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}
BENCHMARK(BM_DosConsole)->Unit(benchmark::kMillisecond);

// The driver alone, as a device write of the whole buffer.
void BM_AnsiConsole(benchmark::State& state) {
  const auto& art = Art();
  pc::Vga vga;
  pc::AnsiConsole driver(vga);
  for (auto _ : state) {
    driver.Write(art);
    benchmark::DoNotOptimize(vga.text_memory().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}
BENCHMARK(BM_AnsiConsole)->Unit(benchmark::kMillisecond);

// The yardstick: the terminal library with its screen layer keeping an 80x25 cell buffer. It is
// given 4 KB writes, as a terminal reads them from its device: it decodes a write into a buffer on
// its stack as long as the write itself, which one write of the whole art would overflow.
void BM_Vterm(benchmark::State& state) {
  constexpr std::size_t kWrite = 4096;
  const auto& art = Art();
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  for (auto _ : state) {
    for (std::size_t at = 0; at < art.size(); at += kWrite) {
      std::size_t n = std::min(kWrite, art.size() - at);
      vterm_input_write(vt, reinterpret_cast<const char*>(art.data() + at), n);
    }
    vterm_screen_flush_damage(screen);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
  vterm_free(vt);
}
BENCHMARK(BM_Vterm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
