#pragma once
// The console driver alone (AnsiConsole::Write) over a byte stream into a fresh VGA's text
// memory: the yardstick both the console and the display benchmarks measure against.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pc/console/ansi_console.h"
#include "pc/vga.h"

namespace bench {

inline void TimeDriverAlone(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  pc::Vga vga;
  pc::AnsiConsole driver(vga);
  for (auto _ : state) {
    driver.Write(bytes);
    benchmark::DoNotOptimize(vga.text_memory().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}

}  // namespace bench
