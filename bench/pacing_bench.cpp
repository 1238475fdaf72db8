// Modem pacing of DOS character output (QOR_BAUD), on the real clock and on the virtual one:
//   - 10,000 characters at 9600 and at 115200 bits a second through the PC on a live host with
//     no display, timed by the monotonic clock (goal: 10.42 s and 0.868 s within 1%);
//   - on that host and on the headless host, the characters on the screen at every frame start
//     of 70.086 Hz while 10,000 arrive at 115200 (goal: 164 or 165 new ones in every frame, none
//     skipped, none bunched).
// Prints the figures, the goals and the load average. Usage: pacing_bench [REPEATS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "hosts/common/live_host.h"
#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "pc/retrace.h"

namespace {

constexpr std::size_t kCharacters = 10'000;

// The characters drawn on the screen so far, those scrolled off included.
std::size_t Drawn(pc::Pc& machine) {
  std::size_t n = machine.ViewAfterOutput().history().rows() * 80;
  auto text = machine.VgaAfterOutput().visible_text();
  for (std::size_t i = 0; i < text.size(); i += 2) n += text[i] == 'x';
  return n;
}

// A live host with no display: it sleeps on the real clock and, as a window does at each
// retrace, looks at the screen once a frame.
class BareLiveHost : public pc::LiveHost {
 public:
  BareLiveHost() : LiveHost(1000) {}
  void Leave() override {}
  bool watching = false;
  std::vector<std::size_t> drawn;  // at each frame the host saw, in order

 protected:
  void Service() override {
    if (!watching) return;
    const std::uint64_t frame = pc::Retrace::FrameAt(now_us());
    if (frame == last_frame_) return;
    last_frame_ = frame;
    drawn.push_back(Drawn(*machine_));
  }
  void Sleep(std::uint64_t t_us) override {
    const std::uint64_t now = now_us();
    if (t_us > now) std::this_thread::sleep_for(std::chrono::microseconds(t_us - now));
  }
  std::uint64_t NextOwnWakeUs() const override {
    return watching ? pc::Retrace::FrameStartUs(pc::Retrace::FrameAt(now_us()) + 1) : kNoWake;
  }
  // Its look at the screen is the one in Service.
  void Refresh() override {}

 private:
  std::uint64_t last_frame_ = ~std::uint64_t{0};
};

// The same on the virtual clock: the screen at every frame start the clock passes.
class FrameHeadlessHost : public pc::HeadlessHost {
 public:
  FrameHeadlessHost() : HeadlessHost({}, std::nullopt) {}
  void IdleUntil(std::uint64_t deadline_us) override {
    if (watching) {
      for (std::uint64_t f = pc::Retrace::FrameAt(now_us()) + 1;
           pc::Retrace::FrameStartUs(f) <= deadline_us; ++f)
        drawn.push_back(Drawn(*machine_));
    }
    HeadlessHost::IdleUntil(deadline_us);
  }
  bool watching = false;
  std::vector<std::size_t> drawn;
};

template <class Host>
double Display(Host& host, std::uint32_t baud) {
  pc::PcSettings settings;
  settings.baud = baud;
  pc::Pc machine(host, "bench", pc::Pc::kDefaultHeapBytes, settings);
  machine.VgaAfterOutput().SetMode(3);
  host.watching = true;
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t start_us = host.now_us();
  for (std::size_t i = 0; i < kCharacters; ++i) machine.DosPutChar('x');
  machine.SendPendingOutput();
  const auto end = std::chrono::steady_clock::now();
  host.watching = false;
  if (Drawn(machine) != kCharacters) std::printf("  (only %zu characters drawn)\n", Drawn(machine));
  if constexpr (std::is_same_v<Host, FrameHeadlessHost>) {
    return static_cast<double>(host.now_us() - start_us) / 1e6;
  } else {
    return std::chrono::duration<double>(end - start).count();
  }
}

// How many frames showed each number of new characters.
void PrintPerFrame(const char* what, const std::vector<std::size_t>& drawn) {
  std::map<std::size_t, std::size_t> counts;
  for (std::size_t f = 1; f < drawn.size(); ++f) ++counts[drawn[f] - drawn[f - 1]];
  std::printf("%s: %zu frames; new characters a frame (count of frames):", what, drawn.size());
  for (auto [fresh, frames] : counts) std::printf(" %zu (%zu)", fresh, frames);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  struct Goal {
    std::uint32_t baud;
    double seconds;
  };
  for (const Goal goal : {Goal{9600, 10.4167}, Goal{115200, 0.86806}}) {
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
      BareLiveHost host;
      times.push_back(Display(host, goal.baud));
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf(
        "real clock, %zu characters at %u bit/s: median %.4f s of %d (min %.4f, max %.4f);"
        " goal %.4f s within 1%%: %+.3f%%\n",
        kCharacters, goal.baud, median, repeats, times.front(), times.back(), goal.seconds,
        100.0 * (median - goal.seconds) / goal.seconds);
  }
  {
    BareLiveHost host;
    Display(host, 115200);
    PrintPerFrame("real clock at 115200 bit/s, the screen once a frame", host.drawn);
  }
  {
    FrameHeadlessHost host;
    const double seconds = Display(host, 115200);
    std::printf("virtual clock, %zu characters at 115200 bit/s: %.6f s\n", kCharacters, seconds);
    PrintPerFrame("virtual clock at 115200 bit/s, every frame start", host.drawn);
  }
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3)
    std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  return 0;
}
