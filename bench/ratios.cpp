// The benchmarks' ratios (ratios.h): a console reporter that keeps each benchmark's time per
// iteration and bytes per second, then prints the ratios it was given.

#include "bench/ratios.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace bench {

namespace {

struct Ratio {
  enum class Kind { kSpeed, kCost, kThroughput } kind;
  std::string label, measured, yardstick, goal;
};

std::vector<Ratio>& Ratios() {
  static std::vector<Ratio> ratios;
  return ratios;
}

struct Figures {
  double seconds_per_iteration = 0;
  double bytes_per_second = 0;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration) continue;
      Figures f;
      f.seconds_per_iteration = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end()) {
        f.bytes_per_second = it->second.value;
      }
      runs_[run.run_name.function_name].push_back(f);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (auto& [name, figures] : runs_) figures_[name] = Median(figures);
    double load[3] = {0, 0, 0};
    int got = getloadavg(load, 3);
    std::printf("\nRatios (load average %.2f %.2f %.2f on %ld processors):\n",
                got > 0 ? load[0] : 0.0, got > 1 ? load[1] : 0.0, got > 2 ? load[2] : 0.0,
                static_cast<long>(sysconf(_SC_NPROCESSORS_ONLN)));
    for (const Ratio& r : Ratios()) {
      auto m = figures_.find(r.measured);
      if (m == figures_.end()) continue;
      if (r.kind == Ratio::Kind::kThroughput) {
        std::printf("  %-44s %9.0f MB/s   goal %s\n", r.label.c_str(),
                    m->second.bytes_per_second / 1e6, r.goal.c_str());
        continue;
      }
      auto y = figures_.find(r.yardstick);
      if (y == figures_.end() || m->second.seconds_per_iteration <= 0 ||
          y->second.seconds_per_iteration <= 0) {
        continue;
      }
      double ratio = r.kind == Ratio::Kind::kSpeed
                         ? y->second.seconds_per_iteration / m->second.seconds_per_iteration
                         : m->second.seconds_per_iteration / y->second.seconds_per_iteration;
      std::printf("  %-44s %9.3fx       goal %s\n", r.label.c_str(), ratio, r.goal.c_str());
    }
    std::fflush(stdout);
  }

 private:
  // Of several repetitions (--benchmark_repetitions), the median of each figure: on a shared
  // machine one repetition may have run beside a build.
  static Figures Median(std::vector<Figures> figures) {
    auto middle = figures.begin() + static_cast<std::ptrdiff_t>(figures.size() / 2);
    Figures m;
    std::nth_element(figures.begin(), middle, figures.end(),
                     [](const Figures& a, const Figures& b) {
                       return a.seconds_per_iteration < b.seconds_per_iteration;
                     });
    m.seconds_per_iteration = middle->seconds_per_iteration;
    std::nth_element(
        figures.begin(), middle, figures.end(),
        [](const Figures& a, const Figures& b) { return a.bytes_per_second < b.bytes_per_second; });
    m.bytes_per_second = middle->bytes_per_second;
    return m;
  }

  std::map<std::string, std::vector<Figures>> runs_;
  std::map<std::string, Figures> figures_;
};

}  // namespace

void AddSpeedRatio(std::string label, std::string measured, std::string yardstick,
                   std::string goal) {
  Ratios().push_back({Ratio::Kind::kSpeed, std::move(label), std::move(measured),
                      std::move(yardstick), std::move(goal)});
}

void AddCostRatio(std::string label, std::string measured, std::string yardstick,
                  std::string goal) {
  Ratios().push_back({Ratio::Kind::kCost, std::move(label), std::move(measured),
                      std::move(yardstick), std::move(goal)});
}

void AddThroughput(std::string label, std::string measured, std::string goal) {
  Ratios().push_back(
      {Ratio::Kind::kThroughput, std::move(label), std::move(measured), "", std::move(goal)});
}

int RunWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
