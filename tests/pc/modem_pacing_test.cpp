// Modem pacing of DOS character output (QOR_BAUD) on the virtual clock: each byte lands at its
// own time, frame by frame the screen shows the characters whose time has come, the program's
// own waits add to the line's time, a key read starts the line afresh, and the host's keys change
// the speed or let the display finish unpaced.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/machine.h"
#include "pc/retrace.h"
#include "tests/support/recording_host.h"

namespace pc {
namespace {

// A headless host that looks at the screen at every frame start the clock passes, as a live
// host draws it: how many characters 'x' have been drawn so far, those scrolled off included.
class FrameWatchingHost : public qor_test::RecordingHost {
 public:
  using RecordingHost::RecordingHost;
  void IdleUntil(std::uint64_t deadline_us) override {
    if (watching) {
      for (std::uint64_t f = Retrace::FrameAt(now_us()) + 1;
           Retrace::FrameStartUs(f) <= deadline_us; ++f) {
        frame_starts_us.push_back(Retrace::FrameStartUs(f));
        drawn.push_back(Drawn());
      }
    }
    RecordingHost::IdleUntil(deadline_us);
  }
  std::size_t Drawn() const {
    std::size_t n = machine_->ViewAfterOutput().history().rows() * 80;
    auto text = machine_->ViewAfterOutput().vga().visible_text();
    for (std::size_t i = 0; i < text.size(); i += 2) n += text[i] == 'x';
    return n;
  }
  bool watching = false;
  std::vector<std::uint64_t> frame_starts_us;
  std::vector<std::size_t> drawn;
};

// When byte `n` (from 0) of a run begun at `start_us` lands at `baud`.
std::uint64_t LandingUs(std::uint64_t start_us, std::uint64_t n, std::uint64_t baud) {
  return start_us + (n + 1) * 10'000'000 / baud;
}

TEST(ModemPacing, EachCharacterLandsAtItsOwnTimeAndEveryFrameShowsThoseThatHave) {
  for (std::uint32_t baud : {2400u, 9600u, 115200u}) {
    SCOPED_TRACE(baud);
    FrameWatchingHost host;
    PcSettings settings;
    settings.baud = baud;
    Pc machine(host, "t", Pc::kDefaultHeapBytes, settings);
    machine.VgaAfterOutput().SetMode(3);
    const std::uint64_t start = host.now_us();
    constexpr std::size_t kCharacters = 10'000;
    host.watching = true;
    for (std::size_t i = 0; i < kCharacters; ++i) machine.DosPutChar('x');
    machine.SendPendingOutput();
    host.watching = false;
    EXPECT_EQ(host.now_us(), LandingUs(start, kCharacters - 1, baud));
    EXPECT_EQ(host.Drawn(), kCharacters);
    ASSERT_FALSE(host.drawn.empty());
    std::size_t landed = 0;
    for (std::size_t f = 0; f < host.drawn.size(); ++f) {
      while (landed < kCharacters && LandingUs(start, landed, baud) < host.frame_starts_us[f])
        ++landed;
      ASSERT_EQ(host.drawn[f], landed) << "frame starting at " << host.frame_starts_us[f];
    }
    if (baud == 115200) {
      // 11,520 characters a second over 70.086 frames: 164 or 165 new ones in every frame.
      for (std::size_t f = 1; f + 1 < host.drawn.size(); ++f) {
        const std::size_t fresh = host.drawn[f] - host.drawn[f - 1];
        ASSERT_TRUE(fresh == 164 || fresh == 165) << "frame " << f << ": " << fresh;
      }
    }
  }
}

TEST(ModemPacing, WaitsAddToTheLineAndAKeyReadStartsItAfresh) {
  FrameWatchingHost host("ab");
  PcSettings settings;
  settings.baud = 9600;  // 1041 2/3 microseconds a character
  Pc machine(host, "t", Pc::kDefaultHeapBytes, settings);
  const std::uint64_t t0 = host.now_us();
  machine.DosPutChar('x');
  machine.SendPendingOutput();
  EXPECT_EQ(host.now_us(), t0 + 1041);
  machine.WaitMs(1);
  machine.DosPutChar('x');
  machine.DosPutChar('x');
  machine.SendPendingOutput();
  // The thirds of a microsecond are carried from byte to byte, the wait in between.
  EXPECT_EQ(host.now_us(), t0 + 1000 + 3 * 10'000'000 / 9600);
  host.IdleUntil(host.now_us() + 5'000'000);  // the program computes for five seconds
  const std::uint64_t t1 = host.now_us();
  machine.DosPutChar('x');
  machine.SendPendingOutput();
  EXPECT_EQ(host.now_us(), t1 + 1041) << "the line was free all that time";
  EXPECT_EQ(machine.NextKey(), 'a');
  const std::uint64_t t2 = host.now_us();
  machine.DosPutChar('x');
  machine.SendPendingOutput();
  EXPECT_EQ(host.now_us(), t2 + 1041);
}

TEST(ModemPacing, TheHostsKeysChangeTheSpeedAndFinishADisplayUnpaced) {
  FrameWatchingHost host("a");
  Pc machine(host, "t");
  const std::uint64_t t0 = host.now_us();
  for (int i = 0; i < 100; ++i) machine.DosPutChar('x');
  machine.SendPendingOutput();
  EXPECT_EQ(host.now_us(), t0) << "unpaced unless asked";
  machine.set_baud(NextBaudRate(machine.settings().baud));
  EXPECT_EQ(machine.settings().baud, 300u);
  machine.set_baud(NextBaudRate(NextBaudRate(machine.settings().baud)));
  EXPECT_EQ(machine.settings().baud, 2400u);
  for (int i = 0; i < 24; ++i) machine.DosPutChar('x');
  machine.SendPendingOutput();
  EXPECT_EQ(host.now_us(), t0 + 100'000);
  machine.FinishDisplayAtFullSpeed();
  for (int i = 0; i < 1000; ++i) machine.DosPutChar('x');
  machine.SendPendingOutput();
  EXPECT_EQ(host.now_us(), t0 + 100'000) << "the rest of the display at once";
  EXPECT_EQ(host.Drawn(), 1124u);
  EXPECT_EQ(machine.NextKey(), 'a');
  const std::uint64_t t1 = host.now_us();
  for (int i = 0; i < 24; ++i) machine.DosPutChar('x');
  machine.SendPendingOutput();
  EXPECT_EQ(host.now_us(), t1 + 100'000) << "paced again from the next display";
}

TEST(ModemPacing, StepsThroughTheSpeedsAndBackToUnpaced) {
  std::vector<std::uint32_t> up{0};
  do up.push_back(NextBaudRate(up.back()));
  while (up.back() != 0);
  EXPECT_EQ(up, (std::vector<std::uint32_t>{0, 300, 1200, 2400, 4800, 9600, 14400, 19200, 28800,
                                            38400, 57600, 115200, 0}));
  std::vector<std::uint32_t> down{0};
  do down.push_back(PreviousBaudRate(down.back()));
  while (down.back() != 0);
  EXPECT_EQ(down, std::vector<std::uint32_t>(up.rbegin(), up.rend()));
  EXPECT_EQ(BaudRateText(14400), "14400 bit/s");
  EXPECT_EQ(BaudRateText(0), "full speed");
}

}  // namespace
}  // namespace pc
