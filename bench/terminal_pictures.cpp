// The terminal host's pictures measured, for sixel and for kitty graphics: the real programs on a
// pseudo-terminal of this program's own that answers as a terminal of that kind would (and
// decodes every picture, as a terminal must, before it answers the status request behind it).
//   fade        qorgen from its start to its menu: its title fades in and out and the menu fades
//               in, 63 steps each; the bytes sent in each half second, and their most in any
//               second;
//   display     a tall piece of 2,000 rows shown at full speed, and a piece of the demo pack at
//               9600 bits a second (QOR_BAUD): bytes sent a second from the key to the end of
//               the display;
//   key         from a key at the viewer's menu (the bar moved) to the end of the picture it
//               brings, as the median of 20;
//   idle        the viewer at its menu for 5 seconds: processor time and bytes sent;
//   slow link   qorgen's start again over a link of 20,000 bytes a second: when the last picture
//               comes, beside the same over a fast one.
// Usage: terminal_pictures [sixel|kitty]... (both when none is named). Prints the load average.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/hosts/pty_terminal.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using terminal_test::PtyAnswers;
using terminal_test::PtyTerminal;

constexpr int kColumns = 100, kLines = 30;  // 1000x600 pixels in cells of 10x20

PtyAnswers AnswersFor(const std::string& kind) {
  PtyAnswers answers;
  if (kind == "sixel") answers.device_attributes = "\x1b[?63;1;2;4;6;9;15;22c";
  if (kind == "kitty") answers.has_kitty_graphics = true;
  return answers;
}

// The bytes that had come by `t`.
std::size_t BytesBy(const PtyTerminal& terminal, microseconds t) {
  std::size_t bytes = 0;
  for (const auto& [size, at] : terminal.arrivals()) {
    if (at > t) break;
    bytes = size;
  }
  return bytes;
}

long long CpuTicks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = close + 2; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ' ') {
      fields.push_back(field);
      field.clear();
    } else {
      field += text[i];
    }
  }
  // utime and stime are the 14th and 15th fields; the state is the 3rd.
  return fields.size() > 12 ? std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str()) : -1;
}

// Waits until nothing has come for `quiet`; the time the last byte came.
microseconds WaitForQuiet(PtyTerminal& terminal, milliseconds quiet, milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::size_t size = terminal.output().size();
  auto last_change = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < end) {
    terminal.Pump(milliseconds(20));
    if (terminal.output().size() != size) {
      size = terminal.output().size();
      last_change = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - last_change >= quiet) {
      break;
    }
  }
  return terminal.arrivals().empty() ? microseconds(0) : terminal.arrivals().back().second;
}

void Fade(const std::string& kind, const std::string& work) {
  PtyTerminal terminal(QORGEN_PATH, {}, work, {}, kColumns, kLines, AnswersFor(kind));
  // Black for 2.6 s, the title fading in, held 2 s, fading out, the menu fading in: all within
  // 12 s, after which the menu waits for a key.
  terminal.Pump(milliseconds(12'000));
  const microseconds end = terminal.Elapsed();
  std::printf("%s fade: qorgen's start to its menu, %zu bytes in %.2f s; per half second:\n  ",
              kind.c_str(), terminal.output().size(), static_cast<double>(end.count()) / 1e6);
  std::size_t most = 0;
  for (microseconds t(0); t < end; t += milliseconds(500)) {
    std::printf("%zu ", BytesBy(terminal, t + milliseconds(500)) - BytesBy(terminal, t));
  }
  for (microseconds t(0); t < end; t += milliseconds(100)) {
    most = std::max(most, BytesBy(terminal, t + milliseconds(1000)) - BytesBy(terminal, t));
  }
  std::printf("\n  the most in one second: %zu bytes/s\n", most);
  terminal.Type("\x1b");
  terminal.WaitForExit(milliseconds(20'000));
}

// A tall piece of its own for a display long enough to see at full speed: 2,000 rows of 79
// characters in changing colours, which scroll by.
void WriteTallPiece(const std::string& directory) {
  std::string piece;
  for (int row = 0; row < 2000; ++row) {
    for (int column = 0; column < 79; ++column) {
      if (column % 8 == 0) piece += "\x1b[" + std::to_string(30 + (row + column / 8) % 8) + "m";
      piece += static_cast<char>(0xB0 + (row + column) % 3);
    }
    piece += "\r\n";
  }
  std::ofstream(directory + "/TALL.ANS", std::ios::binary) << piece;
  std::string entry = "TALL.ANS";
  entry.resize(18, ' ');
  entry += "A tall piece\r\n\r\n";
  std::ofstream(directory + "/CONFIG.DAT", std::ios::binary) << entry;
}

void Display(const std::string& kind, const std::string& directory,
             const std::vector<std::string>& settings, const std::string& keys, const char* label) {
  PtyTerminal terminal(QORVIEW_PATH, {}, directory, settings, kColumns, kLines, AnswersFor(kind));
  WaitForQuiet(terminal, milliseconds(1000), milliseconds(30'000));
  const std::size_t before = terminal.output().size();
  // The display ends with the prompt's picture, the last bytes.
  const microseconds typed = terminal.Elapsed();
  terminal.Type(keys);
  const microseconds last = WaitForQuiet(terminal, milliseconds(1500), milliseconds(600'000));
  const double seconds = static_cast<double>((last - typed).count()) / 1e6;
  const std::size_t bytes = terminal.output().size() - before;
  std::printf("%s display %s: %zu bytes in %.2f s, %.0f bytes/s\n", kind.c_str(), label, bytes,
              seconds, static_cast<double>(bytes) / seconds);
  terminal.Type("\x1b");
  terminal.Pump(milliseconds(300));
  terminal.Type("\x1b");
  terminal.WaitForExit(milliseconds(20'000));
}

// qorgen's start over a link of `bytes_per_second`: pictures skip to the newest rather than
// queue, so the last picture (its menu) comes about when the fast link's does, plus one picture's
// time on the wire.
void SlowLink(const std::string& kind, const std::string& work, std::size_t bytes_per_second) {
  PtyAnswers answers = AnswersFor(kind);
  answers.bytes_per_second = bytes_per_second;
  PtyTerminal terminal(QORGEN_PATH, {}, work, {}, kColumns, kLines, answers);
  terminal.Pump(milliseconds(8'000));
  const microseconds last = WaitForQuiet(terminal, milliseconds(3'000), milliseconds(120'000));
  std::printf("%s fade over a link of %zu bytes/s: %zu bytes, the last at %.2f s\n", kind.c_str(),
              bytes_per_second, terminal.output().size(), static_cast<double>(last.count()) / 1e6);
  terminal.Type("\x1b");
  terminal.WaitForExit(milliseconds(60'000));
}

void KeyAndIdle(const std::string& kind) {
  PtyTerminal terminal(QORVIEW_PATH, {}, QOR_DEMO_DIR, {}, kColumns, kLines, AnswersFor(kind));
  WaitForQuiet(terminal, milliseconds(1000), milliseconds(30'000));
  std::vector<double> latencies;
  for (int i = 0; i < 20; ++i) {
    const std::size_t from = terminal.output().size();
    const auto typed = std::chrono::steady_clock::now();
    terminal.Type(i % 2 == 0 ? "\x1bOB" : "\x1bOA");
    // The picture ends with the status request behind it.
    terminal.WaitFor([&] { return terminal.output().find("\x1b[5n", from) != std::string::npos; },
                     milliseconds(10'000));
    latencies.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - typed)
            .count());
    WaitForQuiet(terminal, milliseconds(300), milliseconds(10'000));
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("%s key to picture: median %.1f ms, slowest %.1f ms (20 keys)\n", kind.c_str(),
              latencies[10], latencies.back());
  const long long cpu_before = CpuTicks(terminal.pid());
  const std::size_t bytes_before = terminal.output().size();
  terminal.Pump(milliseconds(5000));
  const long long cpu_after = CpuTicks(terminal.pid());
  std::printf(
      "%s idle at the menu: %lld ticks of processor time in 5 s (%ld a second), %zu "
      "bytes sent\n",
      kind.c_str(), cpu_after - cpu_before, sysconf(_SC_CLK_TCK),
      terminal.output().size() - bytes_before);
  terminal.Type("\x1b");
  terminal.WaitForExit(milliseconds(20'000));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> kinds(argv + 1, argv + argc);
  if (kinds.empty()) kinds = {"sixel", "kitty"};
  char work[] = "/tmp/qor-terminal-pictures-XXXXXX";
  if (mkdtemp(work) == nullptr) return 1;
  WriteTallPiece(work);
  for (const std::string& kind : kinds) {
    Fade(kind, work);
    SlowLink(kind, work, 1'000'000'000);
    SlowLink(kind, work, 20'000);
    Display(kind, work, {}, "\r", "of 2,000 rows at full speed");
    // SKYLINE.ANS, the demo pack's second entry, 4,809 bytes.
    Display(kind, QOR_DEMO_DIR, {"QOR_BAUD=9600"}, "\x1bOB\r",
            "of SKYLINE.ANS at 9600 bits a second");
    KeyAndIdle(kind);
  }
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) {
    std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  }
  std::filesystem::remove_all(work);
  return 0;
}
