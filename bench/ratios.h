#pragma once
// The benchmarks' figures side by side: each ratio names two benchmarks that went over the same
// bytes in the same run, and is printed after all of them, with the machine's load average (the
// machine is shared, and a ratio of two runs under the same load says more than either speed).

#include <string>

namespace bench {

// After the run: "label: <time of yardstick> / <time of measured>" (how many times faster the
// measured one was), and the goal it is held against, in words.
void AddSpeedRatio(std::string label, std::string measured, std::string yardstick,
                   std::string goal);
// "label: <time of measured> / <time of yardstick>" (how many times longer it took).
void AddCostRatio(std::string label, std::string measured, std::string yardstick, std::string goal);
// "label: bytes per second of measured".
void AddThroughput(std::string label, std::string measured, std::string goal);

// Runs the benchmarks the command line selects, then prints the ratios whose benchmarks ran, of
// the medians when each ran several times (--benchmark_repetitions=N, best with
// --benchmark_enable_random_interleaving=true, so that the two sides of a ratio share the load).
int RunWithRatios(int argc, char** argv);

}  // namespace bench
