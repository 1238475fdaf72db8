// How long a display takes on the real clock with the delay on, and how much memory a display of
// a file without end takes, measured by running the viewer's own procedures on a PC whose host
// sleeps on the real clock. Run by hand:
//
//   qorview_delay_pacing [BYTES...]     sizes of the files displayed (default 100 1000 5000 20000)
//
// For each size it prints the time from the Enter that opens the file to the prompt's key read,
// against the allowed range n ms to 1.05 n ms + 50 ms. Then it sends 1 MB and 200 MB of
// /dev/zero with the delay off and prints the process's peak resident memory after each.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pc/host_interface.h"
#include "pc/machine.h"
#include "qorview/viewer.h"

namespace {

// A host on the real clock: waits sleep, keys come from a list, each `key_pause_ms` after the
// program asks for it (0: typed ahead), and the moments each key is asked for and given are kept.
// DOS's look at the keyboard during output counts the bytes gone by and, past a limit, presses
// Ctrl-Break.
class RealClockHost : public pc::Host {
 public:
  RealClockHost(std::deque<pc::KeyStroke> keys, int key_pause_ms)
      : keys_(std::move(keys)), key_pause_us_(static_cast<std::uint64_t>(key_pause_ms) * 1000) {}

  std::uint64_t now_us() const override {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
  }
  void IdleUntil(std::uint64_t deadline_us) override {
    std::this_thread::sleep_until(start_ + std::chrono::microseconds(deadline_us));
  }
  void SupplyKey(pc::KeyDemand demand) override {
    if (demand == pc::KeyDemand::kPeek) {
      if (break_after_checks_ != 0 && ++checks_ == break_after_checks_)
        machine_->DeliverCtrlBreak();
      return;
    }
    asked_us.push_back(now_us());
    if (keys_.empty()) machine_->End(254);
    if (key_pause_us_ != 0) IdleUntil(now_us() + key_pause_us_);
    given_us.push_back(now_us());
    machine_->DeliverKey(keys_.front());
    keys_.pop_front();
  }
  void Finish(int) override {}

  // DOS looks at the keyboard before every 64th byte.
  void BreakAfterBytes(std::uint64_t bytes) { break_after_checks_ = bytes / 64; }

  std::vector<std::uint64_t> asked_us;
  std::vector<std::uint64_t> given_us;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_ = Clock::now();
  std::deque<pc::KeyStroke> keys_;
  std::uint64_t key_pause_us_;
  std::uint64_t break_after_checks_ = 0;
  std::uint64_t checks_ = 0;
};

int RunViewer(RealClockHost& host) {
  pc::Pc machine(host, "qorview");
  try {
    Qorview(machine);
  } catch (const pc::ProgramEnd& end) {
    return end.exit_code;
  }
  return 0;
}

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

const pc::KeyStroke kD{'d', pc::UsScanCode('d')}, kSpace{' ', pc::UsScanCode(' ')},
    kEnter = pc::NamedKeyStroke(pc::NamedKey::kEnter),
    kEsc = pc::NamedKeyStroke(pc::NamedKey::kEsc), kDown = pc::NamedKeyStroke(pc::NamedKey::kDown);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::uint64_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoull(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {100, 1000, 5000, 20000};

  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qorview-pacing-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::ofstream("CONFIG.DAT", std::ios::binary)
      << "ART.ANS           paced\r\nZERO.ANS          endless\r\n\r\n";
  std::filesystem::create_symlink("/dev/zero", "ZERO.ANS");

  bool all_in_range = true;
  for (int pause_ms : {50, 0}) {
    std::printf("delay on, keys %s: bytes, ms taken, allowed range\n",
                pause_ms != 0 ? "pressed 50 ms after each read" : "typed ahead");
    for (std::uint64_t n : sizes) {
      std::string art;
      while (art.size() < n) art += "\x1b[1;3" + std::to_string(art.size() % 8) + "mpaced ";
      art.resize(n);
      std::ofstream("ART.ANS", std::ios::binary) << art;
      RealClockHost host({kD, kEnter, kSpace, kEsc}, pause_ms);
      int code = RunViewer(host);
      // Key reads: D, Enter, the prompt, Esc; the display runs from the Enter to the prompt.
      double ms = host.asked_us.size() >= 3
                      ? static_cast<double>(host.asked_us[2] - host.given_us[1]) / 1000.0
                      : -1;
      double upper = 1.05 * static_cast<double>(n) + 50;
      bool in_range = code == 0 && ms >= static_cast<double>(n) && ms <= upper;
      all_in_range = all_in_range && in_range;
      std::printf("  %8llu  %10.3f  [%llu, %.1f]  %s\n", static_cast<unsigned long long>(n), ms,
                  static_cast<unsigned long long>(n), upper, in_range ? "ok" : "OUT OF RANGE");
    }
  }

  std::printf("delay off, /dev/zero until Ctrl-C: bytes sent, peak resident memory\n");
  for (std::uint64_t bytes : {std::uint64_t{1} << 20, std::uint64_t{200} << 20}) {
    RealClockHost host({kDown, kEnter}, 0);
    host.BreakAfterBytes(bytes);
    auto start = std::chrono::steady_clock::now();
    int code = RunViewer(host);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %10llu  %8ld KB  exit %d  %.1f s (%.1f MB/s)\n",
                static_cast<unsigned long long>(bytes), PeakResidentKb(), code, s,
                static_cast<double>(bytes) / s / 1e6);
  }
  std::filesystem::current_path(dir.parent_path());
  std::filesystem::remove_all(dir);
  return all_in_range ? 0 : 1;
}
