// The input status register's retrace bit against the machine clock.
#include "pc/retrace.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc {
namespace {

TEST(Retrace, FramesRunAt70Point086Hertz) {
  // 70.086 frames a second: 70,086 frames take 1,000 s to within one frame.
  std::uint64_t t = Retrace::FrameStartUs(70'086);
  EXPECT_NEAR(static_cast<double>(t), 1e9, 14'300.0);
  EXPECT_EQ(Retrace::FrameStartUs(1), 14'269u);  // 359,200 dots at 25.175 MHz, rounded up
  for (std::uint64_t n : {0ull, 1ull, 2ull, 1000ull, 123'456ull}) {
    EXPECT_EQ(Retrace::FrameAt(Retrace::FrameStartUs(n)), n);
    if (n > 0) {
      EXPECT_EQ(Retrace::FrameAt(Retrace::FrameStartUs(n) - 1), n - 1);
    }
    EXPECT_TRUE(Retrace::IsInPulse(Retrace::FrameStartUs(n)));
    EXPECT_FALSE(Retrace::IsInPulse(Retrace::FrameStartUs(n) + 100));
  }
}

// A clock the retrace unit idles on, recording each idle.
struct Clock {
  std::uint64_t now = 0;
  std::vector<std::uint64_t> idles;
  Retrace MakeRetrace() {
    return Retrace([this] { return now; },
                   [this](std::uint64_t t) {
                     idles.push_back(t);
                     if (t > now) now = t;
                   });
  }
};

TEST(Retrace, WaitingForTheStartOfARetraceIdlesToTheNextFrame) {
  Clock clock;
  clock.now = 5000;  // mid-frame 0, outside the pulse
  Retrace retrace = clock.MakeRetrace();
  // The wait of a palette write: until bit 3 is 0, then until it is 1.
  int reads = 0;
  while (retrace.ReadStatus() & 0x08) ++reads;
  while (!(retrace.ReadStatus() & 0x08)) ++reads;
  EXPECT_EQ(clock.now, Retrace::FrameStartUs(1));
  EXPECT_LE(reads, 2);  // the loop does not spin
}

TEST(Retrace, APulseThatBeganSinceTheLastReadIsSeenOnceEvenIfTheHostOverslept) {
  Clock clock;
  clock.now = 5000;
  Retrace retrace = clock.MakeRetrace();
  EXPECT_EQ(retrace.ReadStatus() & 0x08, 0);
  clock.now = Retrace::FrameStartUs(1) + 500;  // woke up after the pulse of frame 1 had ended
  EXPECT_EQ(retrace.ReadStatus() & 0x08, 0x08);
  EXPECT_EQ(retrace.ReadStatus() & 0x08, 0);  // and then it is over
}

TEST(Retrace, ConsecutiveWaitsTakeOneFrameEach) {
  Clock clock;
  Retrace retrace = clock.MakeRetrace();
  for (int frame = 1; frame <= 5; ++frame) {
    while (retrace.ReadStatus() & 0x08) {
    }
    while (!(retrace.ReadStatus() & 0x08)) {
    }
    EXPECT_EQ(Retrace::FrameAt(clock.now), static_cast<std::uint64_t>(frame));
  }
}

}  // namespace
}  // namespace pc
