// The display's byte loop with the file's place and DOS's output held in hand (ByteLoop) against
// the same loop over the console's services one call at a time: for every text, every way the
// looks at the keyboard go and with the delay on or off, the same looks on the same screens at
// the same moments, the same events, the same end and the same screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "pc/console/dos_output.h"
#include "pc/console/pending_output.h"
#include "pc/dos_files.h"
#include "pc/machine.h"
#include "qorview/catalogue.h"
#include "qorview/console.h"
#include "tests/support/program_end.h"
#include "tests/support/recording_host.h"
#include "tests/support/scratch.h"
#include "tests/support/screen_hash.h"

namespace qorview_test {
namespace {

using qor_test::ExitCodeOf;
using qor_test::ScreenHash;

// The loop's rounds so far, the one running included: a look must come in the same round as one
// call at a time.
int rounds = 0;

// One look in `period` acts, and says so beforehand (the others are inert, so the machine
// collects past them); the acting ones note the screen and the moment, and the one numbered
// `break_at` (from 1; 0: none) delivers a Ctrl-Break.
class LookingHost : public qor_test::RecordingHost {
 public:
  LookingHost(std::size_t period, int break_at) : period_(period), break_at_(break_at) {}

  std::size_t InertPeeksAhead() const override { return period_ - 1 - peeks_ % period_; }
  void SupplyKey(pc::KeyDemand demand) override {
    if (demand != pc::KeyDemand::kPeek) {
      RecordingHost::SupplyKey(demand);
      return;
    }
    if (++peeks_ % period_ != 0) return;
    looks.push_back({ScreenHash(machine_->ViewAfterOutput().vga()), now_us(), rounds});
    if (static_cast<int>(looks.size()) == break_at_) machine_->DeliverCtrlBreak();
  }

  struct Look {
    std::size_t screen;
    std::uint64_t at_us;
    int round;
    bool operator==(const Look&) const = default;
  };
  std::vector<Look> looks;
  std::size_t peeks() const { return peeks_; }

 private:
  std::size_t period_;
  int break_at_;
  std::size_t peeks_ = 0;
};

struct Outcome {
  int exit_code;
  std::size_t screen;
  std::vector<LookingHost::Look> looks;
  std::size_t peeks;
  std::vector<std::string> events;
  std::vector<std::string> console_lines;
};

void OneCallAtATime() {
  do {
    ++rounds;
    std::uint8_t c = ReadTextChar();
    DosPutChar(c);
    if (DelayOn) WaitMs(1);
  } while (!AtEndOfText());
}

void InHand() {
  ByteLoop loop;
  do {
    ++rounds;
    std::uint8_t c = loop.ReadTextChar();
    loop.DosPutChar(c);
    if (DelayOn) {
      loop.WaitMs(1);
    } else {
      // Each byte sent at once stands for a round.
      rounds += static_cast<int>(loop.SendPlainBytes());
    }
  } while (!loop.AtEndOfText());
}

Outcome Display(const std::filesystem::path& directory, std::size_t period, int break_at,
                bool delay, void (*loop)()) {
  LookingHost host(period, break_at);
  pc::Pc machine(host, "qorview");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  AttachConsole(machine);
  DelayOn = delay;
  rounds = 0;
  const int exit_code = ExitCodeOf([&] {
    OpenTextFile("PIECE.ANS");
    loop();
    CloseTextFile();
    // Something after the loop that looks at the machine, as the prompt does.
    WriteText("end");
  });
  DelayOn = false;
  std::filesystem::current_path(before);
  return {exit_code,   ScreenHash(machine.ViewAfterOutput().vga()),
          host.looks,  host.peeks(),
          host.events, host.console_lines};
}

// Text of `size` bytes: lines of letters and colour changes, with a TAB at each of `tabs` and a
// Ctrl-Z at `end_of_text` (if it is inside), then bytes never shown.
std::string Text(std::size_t size, const std::vector<std::size_t>& tabs,
                 std::size_t end_of_text = std::string::npos) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) {
    text += "\x1B[" + std::to_string(31 + i % 7) + "mrow " + std::to_string(i);
    text.append(static_cast<std::size_t>(i % 61), static_cast<char>('a' + i % 26));
    text += "\r\n";
  }
  text.resize(size);
  for (std::size_t at : tabs) text[at] = '\t';
  if (end_of_text < size) text[end_of_text] = '\x1A';
  return text;
}

TEST(ByteLoop, SendsAsTheServicesOneCallAtATimeDo) {
  constexpr std::size_t kBlock = pc::DosFile::kBufferBytes;
  constexpr std::size_t kCollected = pc::PendingOutput::kCapacity;
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"a Ctrl-Z first",
       "\x1A"
       "after"},
      {"one TAB", "\t"},
      {"TABs first and together", "\t\t\tx\t"},
      {"TABs about the end of a collecting",
       Text(3 * kCollected, {kCollected - 2, kCollected - 1, kCollected, kCollected + 1})},
      {"TABs about the end of a block",
       Text(kBlock + 100, {kBlock - 1, kBlock, kBlock + 1, kBlock + 99})},
      {"a Ctrl-Z at the end of a block", Text(kBlock + 100, {17}, kBlock)},
      {"a Ctrl-Z as a block's last byte", Text(kBlock + 100, {}, kBlock - 1)},
      {"ending with a block", Text(2 * kBlock, {3 * kCollected + 5})},
      {"a TAB as the last byte", Text(kBlock + 7, {kBlock + 6})},
  };
  qor_test::ScratchDirectory scratch("qorview-byte-loop");
  for (const Case& c : cases) {
    std::ofstream(scratch.path() / "PIECE.ANS", std::ios::binary) << c.text;
    for (std::size_t period : {1u, 7u}) {
      for (int break_at : {0, 1, 9}) {
        for (bool delay : {false, true}) {
          SCOPED_TRACE(std::string(c.name) + ", one look in " + std::to_string(period) +
                       " acts, a Ctrl-Break at look " + std::to_string(break_at) +
                       (delay ? ", the delay on" : ""));
          const Outcome want = Display(scratch.path(), period, break_at, delay, OneCallAtATime);
          const Outcome got = Display(scratch.path(), period, break_at, delay, InHand);
          EXPECT_EQ(got.exit_code, want.exit_code);
          EXPECT_EQ(got.screen, want.screen);
          EXPECT_EQ(got.looks, want.looks);
          EXPECT_EQ(got.peeks, want.peeks);
          EXPECT_EQ(got.events, want.events);
          EXPECT_EQ(got.console_lines, want.console_lines);
          // The runs met what they were made for: every look of a long text, a break that came.
          if (break_at == 0 && c.text.size() > kBlock) {
            EXPECT_GE(want.peeks, kBlock / pc::DosConsole::kKeyboardCheckInterval);
          }
          if (break_at != 0 && want.looks.size() >= static_cast<std::size_t>(break_at)) {
            EXPECT_EQ(want.exit_code, 255);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qorview_test
