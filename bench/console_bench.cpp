// Throughput of the console over three streams (streams.h), each in the same run through:
//   Road     DOS character output as a device write (DosConsole::Write), the driver behind it,
//            the BIOS and text memory: the DOS road and the driver alone
//   PutChar  the same road as a program drives it, one INT 21h AH=02h call a byte on the machine
//   Driver   the console driver alone (AnsiConsole::Write)
//   Vterm    a general-purpose terminal library's parser, state and screen (80x25), as a yardstick
//   Memchr   a memchr scan for ESC over the same buffer: what the machine allows at most
// Ratios of these go to the end of the report.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <vterm.h>
}

#include "bench/driver_alone.h"
#include "bench/ratios.h"
#include "bench/streams.h"
#include "hosts/headless/headless_host.h"
#include "pc/console/dos_output.h"
#include "pc/machine.h"
#include "pc/vga.h"

namespace {

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes));
}

void Road(benchmark::State& state, const char* stream) {
  const auto& bytes = bench::Stream(stream);
  pc::Vga vga;
  pc::DosConsole console(vga);
  int checks = 0;
  console.check_keyboard = [&checks] { ++checks; };
  // No keys: every look finds nothing to act on, as the machine tells its road when none waits.
  console.is_keyboard_check_inert = [] { return true; };
  for (auto _ : state) {
    console.Write(bytes);
    benchmark::DoNotOptimize(vga.text_memory().data());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(checks);
  SetBytes(state, bytes.size());
}

void PutChar(benchmark::State& state, const char* stream) {
  const auto& bytes = bench::Stream(stream);
  // No keys: DOS's look at the keyboard finds none and only looks.
  pc::HeadlessHost host({}, std::nullopt);
  pc::Pc machine(host, "bench");
  for (auto _ : state) {
    for (std::uint8_t b : bytes) machine.DosPutChar(b);
    machine.SendPendingOutput();
    benchmark::DoNotOptimize(machine.VgaAfterOutput().text_memory().data());
    benchmark::ClobberMemory();
  }
  SetBytes(state, bytes.size());
}

void Driver(benchmark::State& state, const char* stream) {
  bench::TimeDriverAlone(state, bench::Stream(stream));
}

// The library is given 4 KB writes, as a terminal reads them from its device: it decodes a write
// into a buffer on its stack as long as the write itself, which one write of the whole stream
// would overflow.
void Vterm(benchmark::State& state, const char* stream) {
  constexpr std::size_t kWrite = 4096;
  const auto& bytes = bench::Stream(stream);
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 0);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  for (auto _ : state) {
    for (std::size_t at = 0; at < bytes.size(); at += kWrite) {
      std::size_t n = std::min(kWrite, bytes.size() - at);
      vterm_input_write(vt, reinterpret_cast<const char*>(bytes.data() + at), n);
    }
    vterm_screen_flush_damage(screen);
    benchmark::ClobberMemory();
  }
  SetBytes(state, bytes.size());
  vterm_free(vt);
}

void Memchr(benchmark::State& state, const char* stream) {
  const auto& bytes = bench::Stream(stream);
  for (auto _ : state) {
    std::size_t escapes = 0;
    const std::uint8_t* at = bytes.data();
    const std::uint8_t* end = bytes.data() + bytes.size();
    while (const void* hit = std::memchr(at, 0x1B, static_cast<std::size_t>(end - at))) {
      ++escapes;
      at = static_cast<const std::uint8_t*>(hit) + 1;
    }
    benchmark::DoNotOptimize(escapes);
  }
  SetBytes(state, bytes.size());
}

void RegisterAll() {
  for (const char* stream : {"art", "text", "sgr"}) {
    std::string s = stream;
    benchmark::RegisterBenchmark(("Road/" + s).c_str(), Road, stream)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("PutChar/" + s).c_str(), PutChar, stream)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Driver/" + s).c_str(), Driver, stream)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Vterm/" + s).c_str(), Vterm, stream)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Memchr/" + s).c_str(), Memchr, stream)
        ->Unit(benchmark::kMillisecond);
  }
  bench::AddSpeedRatio("DOS road over art vs memchr ESC", "Road/art", "Memchr/art", ">= 0.40x");
  bench::AddSpeedRatio("DOS road over art vs the terminal library", "Road/art", "Vterm/art",
                       ">= 10x");
  bench::AddSpeedRatio("program's PutChar over art vs memchr ESC", "PutChar/art", "Memchr/art", "");
  bench::AddSpeedRatio("driver alone over art vs memchr ESC", "Driver/art", "Memchr/art", "");
  bench::AddThroughput("DOS road over plain text", "Road/text", ">= 1000 MB/s");
  bench::AddThroughput("program's PutChar over plain text", "PutChar/text", "");
  bench::AddSpeedRatio("DOS road over plain text vs memchr ESC", "Road/text", "Memchr/text", "");
  bench::AddSpeedRatio("DOS road over dense SGR vs the terminal library", "Road/sgr", "Vterm/sgr",
                       ">= 5x");
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return bench::RunWithRatios(argc, argv);
}
