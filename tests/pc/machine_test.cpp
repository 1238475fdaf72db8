// The machine's run-time services against a headless host: key reads and tests, Ctrl-Break,
// waits, the heap and the run-time error report.
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "pc/console/dos_output.h"
#include "tests/support/program_end.h"
#include "tests/support/recording_host.h"
#include "tests/support/run_time_error.h"
#include "tests/support/screen_hash.h"

namespace pc {
namespace {

using qor_test::ExitCodeOf;
using qor_test::RecordingHost;
using qor_test::ScreenHash;

TEST(Machine, PowersOnAtTheDosPrompt) {
  RecordingHost host;
  Pc machine(host, "qorview");
  auto text = machine.ViewAfterOutput().vga().visible_text();
  std::string row1;
  for (int c = 0; c < 11; ++c) row1 += static_cast<char>(text[c * 2]);
  EXPECT_EQ(row1, "C:\\>qorview");
  EXPECT_EQ(text[1], 0x07);
  EXPECT_EQ(machine.ViewAfterOutput().vga().bios().cursor_row(), 1);
  EXPECT_EQ(machine.ViewAfterOutput().vga().bios().cursor_column(), 0);
  EXPECT_FALSE(machine.ViewAfterOutput().vga().is_graphics_mode());
}

TEST(Machine, ExtendedKeysReadAsZeroThenTheirScanCode) {
  RecordingHost host("a{Up}{Enter}");
  Pc machine(host, "t");
  std::vector<int> codes;
  for (int i = 0; i < 4; ++i) codes.push_back(machine.NextKey());
  EXPECT_EQ(codes, (std::vector<int>{'a', 0, 72, 13}));
  EXPECT_EQ(host.events, (std::vector<std::string>{"key 97", "key 0", "key 72", "key 13"}));
}

TEST(Machine, ReadingPastTheScriptEndsWith254) {
  RecordingHost host("x");
  Pc machine(host, "t");
  EXPECT_EQ(machine.NextKey(), 'x');
  EXPECT_EQ(ExitCodeOf([&] { machine.NextKey(); }), 254);
}

TEST(Machine, CtrlBreakAtAKeyReadWritesCaretCAndEndsWith255) {
  RecordingHost host("a{CtrlBreak}b");
  Pc machine(host, "t");
  EXPECT_EQ(machine.NextKey(), 'a');
  EXPECT_EQ(ExitCodeOf([&] { machine.NextKey(); }), 255);
  EXPECT_EQ(host.console_lines, (std::vector<std::string>{"^C"}));
  EXPECT_FALSE(machine.ViewAfterOutput().keyboard().has_key());  // the queue was emptied
  // In text mode the line is on the screen too, where the cursor was.
  auto text = machine.ViewAfterOutput().vga().visible_text();
  EXPECT_EQ(text[160], '^');
  EXPECT_EQ(text[162], 'C');
}

TEST(Machine, AKeyTestLeavesTheKeyQueuedAndFindsCtrlBreak) {
  RecordingHost host("q{CtrlBreak}");
  Pc machine(host, "t");
  EXPECT_TRUE(machine.KeyWaiting());
  EXPECT_TRUE(machine.KeyWaiting());
  EXPECT_EQ(machine.NextKey(), 'q');
  EXPECT_TRUE(machine.KeyWaiting());  // the zero word of Ctrl-Break
  EXPECT_EQ(ExitCodeOf([&] { machine.NextKey(); }), 255);
}

TEST(Machine, DosOutputCheckActsOnCtrlBreakAndNeverEndsAScript) {
  {
    RecordingHost host;
    Pc machine(host, "t");
    for (int i = 0; i < 1000; ++i)
      machine.DosPutChar('x');  // nothing left in the script: output goes on
    SUCCEED();
  }
  {
    RecordingHost host("{CtrlBreak}");
    Pc machine(host, "t");
    int sent = 0;
    EXPECT_EQ(ExitCodeOf([&] {
                for (;; ++sent) machine.DosPutChar('x');
              }),
              255);
    EXPECT_LE(sent, 64);  // DOS looks at the keyboard every 64 bytes
  }
  {
    RecordingHost host("k");
    Pc machine(host, "t");
    for (int i = 0; i < 200; ++i) machine.DosPutChar('x');
    EXPECT_EQ(machine.ViewAfterOutput().keyboard().Peek(),
              (KeyStroke{'k', 0x25}));  // an ordinary key stays queued
  }
}

// The machine hands what a program sends byte by byte down DOS's road a block at a time; DOS's
// look at the keyboard must still come during the same DosPutChar call as when each byte went
// down alone, with the same screen, and a Ctrl-Break there must end the program at that call.
// Looks the host says beforehand will do nothing (all but every `period`-th) may come early, but
// every one of them must come.
TEST(Machine, DosOutputReachesEveryKeyboardCheckAsByteByByte) {
  struct CheckingHost : RecordingHost {
    CheckingHost(std::string_view keys, std::size_t acting_every)
        : RecordingHost(keys), period(acting_every) {}
    std::size_t InertPeeksAhead() const override { return period - 1 - peeks % period; }
    void SupplyKey(KeyDemand demand) override {
      if (demand == KeyDemand::kPeek && ++peeks % period != 0) return;
      if (demand == KeyDemand::kPeek)
        seen.push_back({calls, ScreenHash(machine->ViewAfterOutput().vga())});
      RecordingHost::SupplyKey(demand);
    }
    std::size_t period;
    Pc* machine = nullptr;
    std::size_t peeks = 0;
    int calls = 0;  // DosPutChar calls so far, the one running included
    std::vector<std::pair<int, std::size_t>> seen;
  };
  // Enough for several buffers' worth of looks, with TABs (whose blanks count towards a look) and
  // sequences cut by the looks.
  std::string text;
  for (int i = 0; i < 300; ++i) {
    text += "ab" + std::string(i % 3 == 0 ? "\t" : "") + "c\x1B[1;3" + std::to_string(i % 8) +
            "mdefgh\r\n" + std::string(i % 70, 'x');
  }
  for (std::size_t period : {1u, 5u, 1000u}) {
    for (const char* keys : {"", "{CtrlBreak}"}) {
      SCOPED_TRACE(std::string(keys) + " one look in " + std::to_string(period) + " acts");
      // Byte by byte: the road alone, on a copy of the machine's screen.
      CheckingHost host(keys, period);
      Pc machine(host, "t");
      host.machine = &machine;
      Vga alone = machine.ViewAfterOutput().vga();
      DosConsole road(alone);
      int call = 0;
      std::vector<std::pair<int, std::size_t>> every;
      road.check_keyboard = [&] { every.push_back({call, ScreenHash(alone)}); };
      for (char c : text) {
        ++call;
        road.PutChar(static_cast<std::uint8_t>(c));
      }
      ASSERT_GT(every.size(), 200u);
      std::vector<std::pair<int, std::size_t>> want;
      for (std::size_t i = period - 1; i < every.size(); i += period) want.push_back(every[i]);

      int exit_code = ExitCodeOf([&] {
        for (char c : text) {
          ++host.calls;
          machine.DosPutChar(static_cast<std::uint8_t>(c));
        }
        machine.SendPendingOutput();
      });
      if (*keys == '\0' || want.empty()) {
        EXPECT_EQ(exit_code, -1);
        EXPECT_EQ(host.seen, want);
        EXPECT_EQ(host.peeks, every.size());
        EXPECT_EQ(ScreenHash(machine.ViewAfterOutput().vga()), ScreenHash(alone));
      } else {
        // The first look that acts finds the Ctrl-Break: nothing after the byte it comes before
        // is sent.
        EXPECT_EQ(exit_code, 255);
        ASSERT_EQ(host.seen.size(), 1u);
        EXPECT_EQ(host.seen[0], want[0]);
        EXPECT_EQ(host.calls, want[0].first);
        EXPECT_EQ(host.peeks, period);
      }
    }
  }
}

TEST(Machine, WaitsAdvanceTheVirtualClockAndAreTraced) {
  RecordingHost host;
  Pc machine(host, "t");
  machine.WaitMs(200);
  machine.WaitMs(1);
  EXPECT_EQ(machine.now_us(), 201'000u);
  EXPECT_EQ(host.events, (std::vector<std::string>{"wait 200", "wait 1"}));
}

TEST(Machine, HeapRefusesWhatItCannotSupply) {
  RecordingHost host;
  Pc machine(host, "t", 100'000);
  EXPECT_NE(machine.AllocateHeap(65'521), nullptr);
  EXPECT_EQ(machine.AllocateHeap(65'521), nullptr);
  EXPECT_NE(machine.AllocateHeap(34'479), nullptr);
  EXPECT_EQ(machine.AllocateHeap(1), nullptr);
}

TEST(Machine, RunTimeErrorReport) {
  RecordingHost host;
  Pc machine(host, "t");
  EXPECT_EQ(ExitCodeOf([&] { machine.RunTimeError(2, "cannot open 'X'"); }), 2);
  ASSERT_EQ(host.console_lines.size(), 1u);
  const std::string& line = host.console_lines[0];
  // The console line is the report without its line end.
  EXPECT_TRUE(qor_test::IsRunTimeErrorReport(line + "\r\n", 2)) << line;
  EXPECT_EQ(host.failure_details, (std::vector<std::string>{"cannot open 'X'"}));
}

TEST(Machine, ErrorLocationsAreStableAndTellPlacesApart) {
  auto here = pc::CodeLocation::Here();
  auto there = pc::CodeLocation::Here();
  EXPECT_EQ(Pc::ErrorLocation(here), Pc::ErrorLocation(here));
  EXPECT_NE(Pc::ErrorLocation(here), Pc::ErrorLocation(there));
  EXPECT_EQ(Pc::ErrorLocation(here).substr(5), [&] {
    char s[8];
    std::snprintf(s, sizeof s, "%04X", here.line);
    return std::string(s);
  }());
}

TEST(Machine, KeysPressedWithInterruptsDisabledArriveWhenTheyAreEnabled) {
  RecordingHost host;
  Pc machine(host, "t");
  machine.DisableInterrupts();
  machine.DeliverKey({'z', 0x2C});
  EXPECT_FALSE(machine.ViewAfterOutput().keyboard().has_key());
  machine.EnableInterrupts();
  EXPECT_EQ(machine.ViewAfterOutput().keyboard().Peek(), (KeyStroke{'z', 0x2C}));
}

}  // namespace
}  // namespace pc

namespace pc {
namespace {

// A host whose sleeps always end late, as a real clock's do.
class OversleepingHost : public Host {
 public:
  std::uint64_t now_us() const override { return now_; }
  void IdleUntil(std::uint64_t deadline_us) override {
    if (deadline_us > now_) now_ = deadline_us + 1200;
  }
  void SupplyKey(KeyDemand) override { machine_->DeliverKey({'k', 0x25}); }
  void Finish(int) override {}
  std::uint64_t now_ = 0;
};

TEST(Machine, ARunOfShortWaitsMakesUpForLateWakeUps) {
  OversleepingHost host;
  Pc machine(host, "t");
  host.now_ = 500'000;
  for (int i = 0; i < 5000; ++i) machine.WaitMs(1);
  std::uint64_t took = host.now_ - 500'000;
  EXPECT_GE(took, 5'000'000u);
  EXPECT_LE(took, 5'000'000u + 1200);  // the lateness of the last wake-up only

  // A key read ends the run: the next wait counts from the clock, not from an old deadline.
  machine.NextKey();
  host.now_ += 10'000;
  std::uint64_t before = host.now_;
  machine.WaitMs(1);
  EXPECT_GE(host.now_, before + 1000);
}

}  // namespace
}  // namespace pc
